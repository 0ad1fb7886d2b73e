/*
 * Runs a parsed input script against the world, frame by frame. BeginFrame hands the current
 * command to Run, and the Step that comes back decides whether the next command follows in this
 * frame, in the next one, or the same command is run again. A command that lasts several frames
 * keeps its place in phase_, startTime_, untilFrame_, from_ and to_, which are shared by all kinds
 * and start over when phase_ returns to 0. Input goes out as events queued on the InputSystem. Log
 * lines arrive through a listener that may run on any thread, so their buffer is guarded by
 * logMutex_.
 */
#include "engine/input/InputScriptPlayer.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptTargets.h"

namespace eng {
namespace {

using Kind = ScriptCommand::Kind;
using Pointer = ScriptCommand::Pointer;

// Game time adds up in floats; a wait of exactly N frames must end on frame N.
constexpr float kTimeTolerance = 1e-4f;
// Frames a screenshot handler has to report back before the command fails.
constexpr int kScreenshotFrames = 60;

// Passed to SendPointer as an int, because the class declaration does not see this enum.
enum PointerAction { kDown, kMove, kUp };

// The mouse buttons share the key -1, since they share one position.
int PointerKey(const ScriptCommand& c) { return c.pointer == Pointer::Finger ? c.finger : -1; }

int MouseButton(Pointer p) { return p == Pointer::MouseRight ? 1 : p == Pointer::MouseMiddle ? 2 : 0; }

}  // namespace

InputScriptPlayer::InputScriptPlayer() {
    // The listener captures this, so it has to be removed before the player goes away; the
    // destructor does that through Shutdown.
    logToken_ = Log::AddListener([this](const LogEntry& e) {
        std::lock_guard lock(logMutex_);
        // The script's own lines never satisfy its waits; other threads' lines always count.
        bool own = speaking_ && std::this_thread::get_id() == speaker_;
        if (playing_ && !own) logLines_.push_back(e.message);
    });
}

InputScriptPlayer::~InputScriptPlayer() { Shutdown(); }

void InputScriptPlayer::Shutdown() {
    // Clearing the token makes a second call harmless, as when the destructor follows an earlier
    // Shutdown.
    if (logToken_) Log::RemoveListener(logToken_);
    logToken_ = 0;
}

void InputScriptPlayer::Play(InputScript script) {
    // Held for the whole reset, so a listener on another thread cannot add a line between the
    // change of playing_ and the clearing of the buffer.
    std::lock_guard lock(logMutex_);
    script_ = std::move(script);
    index_ = 0;
    phase_ = 0;
    playing_ = !script_.commands.empty();
    // A script without commands counts as finished at once and logs nothing.
    finished_ = script_.commands.empty();
    failed_ = false;
    failure_.clear();
    logLines_.clear();
}

void InputScriptPlayer::Say(const std::string& line, bool error) {
    {
        // The lock is released before the line is logged: the listener takes the same mutex, and a
        // call back on this thread would deadlock.
        std::lock_guard lock(logMutex_);
        speaking_ = true;
        speaker_ = std::this_thread::get_id();
    }
    if (error)
        Log::Error(line);
    else
        Log::Info(line);
    std::lock_guard lock(logMutex_);
    speaking_ = false;
}

std::string InputScriptPlayer::Where(const ScriptCommand& c) const {
    return "Input script " + script_.fileName + ":" + std::to_string(c.line) + ": " + InputScript::Shorten(c.source);
}

// Only stores the message. BeginFrame logs it once and ends the run.
InputScriptPlayer::Step InputScriptPlayer::Fail(const ScriptCommand& c, const std::string& what) {
    failure_ = Where(c) + ": " + what;
    return Step::Fail;
}

void InputScriptPlayer::Finish() {
    playing_ = false;
    finished_ = true;
}

void InputScriptPlayer::BeginFrame() {
    while (playing_ && index_ < script_.commands.size()) {
        const ScriptCommand& c = script_.commands[index_];
        Step s = Run(c);
        if (s == Step::Fail) {
            failed_ = true;
            Finish();
            Say(failure_, true);
            Application::Quit();
            return;
        }
        // index_ and phase_ stay as they are, so the same command goes on from its phase in the
        // next frame.
        if (s == Step::Wait) return;
        ++index_;
        phase_ = 0;
        // Quit has already called Finish; leaving here keeps the "finished" line below from being
        // logged as well.
        if (!playing_) return;  // quit
        if (s == Step::NextFrame) {
            // After the last command there is nothing to hold back for another frame, so the
            // script finishes now.
            if (index_ >= script_.commands.size()) break;
            return;
        }
    }
    if (playing_ && index_ >= script_.commands.size()) {
        Finish();
        Say("Input script " + script_.fileName + " finished", false);
    }
}

InputScriptPlayer::Step InputScriptPlayer::Run(const ScriptCommand& c) {
    switch (c.kind) {
        case Kind::WaitSeconds:
        case Kind::WaitFrames:
        case Kind::WaitLog:
            return RunWait(c);
        case Kind::Down:
        case Kind::Move:
        case Kind::Up:
        case Kind::Tap:
        case Kind::Drag:
            return RunPointer(c);
        case Kind::Key:
        case Kind::KeyDown:
        case Kind::KeyUp:
            return RunKey(c);
        case Kind::PadConnect:
        case Kind::PadDisconnect:
        case Kind::PadPress:
        case Kind::PadDown:
        case Kind::PadUp:
        case Kind::PadAxis:
            return RunPad(c);
        case Kind::Screenshot:
            return RunScreenshot(c);
        case Kind::Quit:
            Say(Where(c) + ": quitting", false);
            // Clears playing_, which is how BeginFrame notices the quit, as the step returned is
            // an ordinary Next.
            Finish();
            Application::Quit();
            return Step::Next;
    }
    return Step::Next;
}

// ---------------------------------------------------------------- waits

bool InputScriptPlayer::TakeLogLine(const std::string& text) {
    std::lock_guard lock(logMutex_);
    // The oldest match wins. With "a", "ready", "b" in the buffer, a wait for "ready" drops the
    // first two and keeps "b". Without a match nothing is dropped, and the lines are searched
    // again next frame.
    for (size_t i = 0; i < logLines_.size(); ++i)
        if (logLines_[i].find(text) != std::string::npos) {
            // Later waits only see lines written after this one.
            logLines_.erase(logLines_.begin(), logLines_.begin() + static_cast<long>(i) + 1);
            return true;
        }
    return false;
}

InputScriptPlayer::Step InputScriptPlayer::RunWait(const ScriptCommand& c) {
    const float now = Time::time();
    if (phase_ == 0) {
        phase_ = 1;
        startTime_ = now;
        // "wait frames 3" begun on frame 10 ends on frame 13.
        untilFrame_ = Time::frameCount() + c.frames;
        // A line collected since the last match, even before this wait began, satisfies it at
        // once.
        if (c.kind == Kind::WaitLog && TakeLogLine(c.text)) return Step::Next;
        return Step::Wait;  // every wait lasts a frame at least
    }
    switch (c.kind) {
        case Kind::WaitSeconds:
            // With a start at 2 s and a wait of 0.5 s, a clock at 2.49995 already counts as 2.5
            // instead of costing one more frame.
            return now + kTimeTolerance >= startTime_ + c.seconds ? Step::Next : Step::Wait;
        case Kind::WaitFrames:
            return Time::frameCount() >= untilFrame_ ? Step::Next : Step::Wait;
        default:
            // The buffer is searched before the time limit is tested, so a line that arrives in
            // the last frame still counts.
            if (TakeLogLine(c.text)) return Step::Next;
            if (now + kTimeTolerance >= startTime_ + c.seconds)
                return Fail(c, "timed out after " + InputScript::FormatNumber(c.seconds) + " s waiting for a log line containing \"" +
                                   InputScript::Shorten(c.text) + "\"");
            return Step::Wait;
    }
}

// ---------------------------------------------------------------- pointer

bool InputScriptPlayer::Resolve(const ScriptCommand& c, const ScriptPlace& place, Vector2& out) {
    if (!place.isObject) {
        out = place.pixel;
        return true;
    }
    // Looked up when the command runs, not when the script is parsed, so a path may name an object
    // created in the meantime.
    GameObject* go = GameObject::Find(place.path);
    if (!go) {
        // Fail's result is not needed here: it has set failure_, and the false below makes the
        // caller return Step::Fail.
        Fail(c, "no active object at '" + place.path + "'");
        return false;
    }
    std::string why;
    if (!ScriptTargets::Find(go, out, why)) {
        Fail(c, "cannot aim at '" + place.path + "': " + why);
        return false;
    }
    return true;
}

void InputScriptPlayer::SendPointer(const ScriptCommand& c, int what, Vector2 at) {
    InputSystem& in = World::Current().GetSystem<InputSystem>();
    // Remembered for a later "up" without a place.
    pointerAt_[PointerKey(c)] = at;
    if (c.pointer == Pointer::Finger) {
        InputEvent::Kind k = what == kDown ? InputEvent::Kind::FingerDown : what == kMove ? InputEvent::Kind::FingerMove : InputEvent::Kind::FingerUp;
        in.Queue(InputEvent::Finger(c.finger, k, at));
        return;
    }
    // A mouse move carries no button, so "right move" and "move" send the same event.
    if (what == kMove)
        in.Queue(InputEvent::MouseMove(at));
    else
        in.Queue(InputEvent::MouseButton(MouseButton(c.pointer), what == kDown, at));
}

InputScriptPlayer::Step InputScriptPlayer::RunPointer(const ScriptCommand& c) {
    Vector2 at;
    switch (c.kind) {
        case Kind::Down:
        case Kind::Move:
            if (!Resolve(c, c.place, at)) return Step::Fail;
            SendPointer(c, c.kind == Kind::Down ? kDown : kMove, at);
            return Step::NextFrame;
        case Kind::Up:
            if (c.hasPlace) {
                if (!Resolve(c, c.place, at)) return Step::Fail;
            } else {
                auto it = pointerAt_.find(PointerKey(c));
                // A pointer that this player has not sent anywhere yet is released at the input
                // system's mouse position.
                at = it != pointerAt_.end() ? it->second : World::Current().GetSystem<InputSystem>().mousePosition();
            }
            SendPointer(c, kUp, at);
            return Step::NextFrame;
        case Kind::Tap:
            if (phase_ == 0) {
                // The place is resolved once and kept in from_, so the release hits the same point
                // even if the object moves in between.
                if (!Resolve(c, c.place, from_)) return Step::Fail;
                SendPointer(c, kDown, from_);
                phase_ = 1;
                return Step::Wait;
            }
            SendPointer(c, kUp, from_);
            return Step::NextFrame;
        default:  // drag
            break;
    }
    const float now = Time::time();
    if (phase_ == 0) {
        // Both ends are resolved before the press, so a missing target fails the command without
        // leaving the pointer down.
        if (!Resolve(c, c.place, from_) || !Resolve(c, c.to, to_)) return Step::Fail;
        SendPointer(c, kDown, from_);
        startTime_ = now;
        phase_ = 1;
        return Step::Wait;
    }
    if (phase_ == 1) {
        // t is the part of the way done. From x 10 to 110 over 0.5 s, at 0.25 s it is 0.2501 / 0.5
        // = 0.5002, which gives x 60.02.
        float t = (now - startTime_ + kTimeTolerance) / c.seconds;
        if (t < 1) {
            SendPointer(c, kMove, from_ + (to_ - from_) * t);
            return Step::Wait;
        }
        // The last move lands exactly on the target however the frames fell, and the release waits
        // one more frame so that the arrival is seen first.
        SendPointer(c, kMove, to_);
        phase_ = 2;
        return Step::Wait;
    }
    SendPointer(c, kUp, to_);
    return Step::NextFrame;
}

// ---------------------------------------------------------------- keys, screenshots

InputScriptPlayer::Step InputScriptPlayer::RunKey(const ScriptCommand& c) {
    InputSystem& in = World::Current().GetSystem<InputSystem>();
    if (c.kind == Kind::Key) {
        // Phase 0 sends the press, the run in the next frame sends the release.
        in.Queue(InputEvent::Key(c.text, phase_ == 0));
        if (phase_ == 0) {
            phase_ = 1;
            return Step::Wait;
        }
        return Step::NextFrame;
    }
    in.Queue(InputEvent::Key(c.text, c.kind == Kind::KeyDown));
    return Step::NextFrame;
}

InputScriptPlayer::Step InputScriptPlayer::RunPad(const ScriptCommand& c) {
    InputSystem& in = World::Current().GetSystem<InputSystem>();
    switch (c.kind) {
        case Kind::PadConnect:
        case Kind::PadDisconnect:
            in.Queue(InputEvent::PadConnection(c.kind == Kind::PadConnect));
            return Step::NextFrame;
        case Kind::PadAxis:
            in.Queue(InputEvent::PadAxis(c.text, c.value));
            return Step::NextFrame;
        case Kind::PadPress:
            // Pressed and released a frame apart, like a key.
            in.Queue(InputEvent::PadButton(c.text, phase_ == 0));
            if (phase_ == 0) {
                phase_ = 1;
                return Step::Wait;
            }
            return Step::NextFrame;
        default:
            in.Queue(InputEvent::PadButton(c.text, c.kind == Kind::PadDown));
            return Step::NextFrame;
    }
}

InputScriptPlayer::Step InputScriptPlayer::RunScreenshot(const ScriptCommand& c) {
    // A skipped screenshot is no failure and takes no frame.
    if (!screenshot_ || Application::isHeadless()) {
        Say(Where(c) + ": skipped, this run draws nothing (headless)", false);
        return Step::Next;
    }
    if (phase_ == 0) {
        phase_ = 1;
        untilFrame_ = Time::frameCount() + kScreenshotFrames;
        shot_ = std::make_shared<Shot>();
        // The handler may answer late. A weak pointer lets it find nothing once the player is gone
        // or a newer screenshot has replaced shot_, so an old answer cannot complete a new
        // request.
        std::weak_ptr<Shot> weak = shot_;
        screenshot_(c.text, [weak](bool ok, const std::string& error) {
            if (auto s = weak.lock()) {
                s->done = true;
                s->ok = ok;
                s->error = error;
            }
        });
    }
    // Tested in the first frame too, since the handler may call back before it returns.
    if (!shot_->done) {
        // Asked for on frame 100, the screenshot fails on frame 160 if no answer has come.
        if (Time::frameCount() >= untilFrame_) return Fail(c, "the screenshot was not taken within " + std::to_string(kScreenshotFrames) + " frames");
        return Step::Wait;
    }
    if (!shot_->ok) return Fail(c, "the screenshot failed: " + shot_->error);
    Say(Where(c) + ": written", false);
    return Step::Next;
}

}  // namespace eng
