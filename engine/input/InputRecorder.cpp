/*
 * Records live input as a text script that can be played back. Start subscribes to the events the
 * input system applies, OnEvent turns them into commands, and Write puts waits between them to
 * keep the original timing. Moves are held back per pointer and written at the next BeginFrame or
 * before the next event of another kind. The text stays in memory until Stop writes it to disk.
 */
#include "engine/input/InputRecorder.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/storage/AtomicWriter.h"

namespace eng {
namespace {

const char* ButtonPrefix(int button) { return button == 1 ? "right " : button == 2 ? "middle " : ""; }

}  // namespace

// Ends a recording still in progress, which writes its file and unsubscribes the handler that
// captured this object.
InputRecorder::~InputRecorder() { Stop(); }

void InputRecorder::Start(std::string path) {
    path_ = std::move(path);
    text_ = "# Input recorded from a live session; play it with --input-script.\n";
    recording_ = true;
    // The first wait is measured from here, so idle time before the first event is kept.
    lastTime_ = Time::time();
    lateBy_ = 0;
    InputSystem& in = World::Current().GetSystem<InputSystem>();
    token_ = in.OnEventApplied.Add([this](const InputEvent& e) { OnEvent(e); });
    Vector2 screen = in.screenSize();
    text_ += "# screen " + InputScript::FormatNumber(screen.x) + "x" + InputScript::FormatNumber(screen.y) + "\n";
}

std::string InputRecorder::At(Vector2 p) { return InputScript::FormatNumber(p.x) + " " + InputScript::FormatNumber(p.y); }

void InputRecorder::Write(const std::string& command) {
    // Each played command takes a frame of its own: leave that frame out of the
    // wait, and when several events shared a live frame, take the frames they
    // spread over back from the next wait.
    float gap = Time::time() - lastTime_ - Time::deltaTime() - lateBy_;
    // With frames of 0.02 s, a command 0.1 s after the last one gives a wait of 0.08. A second
    // event in the same frame gives -0.02: no wait is written and lateBy_ becomes 0.02, so a
    // command 0.1 s later waits only 0.06. Gaps below half a millisecond would round to zero.
    if (gap < 0.0005f) {
        lateBy_ = std::max(-gap, 0.0f);
    } else {
        lateBy_ = 0;
        // Rounded to whole milliseconds: 0.0834 becomes 83.9 after scaling and adding a half, is
        // cut to 83 and written as 0.083.
        text_ += "wait " + InputScript::FormatNumber(static_cast<float>(static_cast<int>(gap * 1000 + 0.5f)) / 1000) + "\n";
    }
    text_ += command + "\n";
    lastTime_ = Time::time();
}

void InputRecorder::FlushMoves() {
    for (auto& [pointer, at] : pendingMoves_)
        Write(pointer < 0 ? "move " + At(at) : "finger " + std::to_string(pointer) + " move " + At(at));
    pendingMoves_.clear();
}

void InputRecorder::BeginFrame() {
    if (recording_) FlushMoves();
}

void InputRecorder::OnEvent(const InputEvent& e) {
    using K = InputEvent::Kind;
    if (!recording_) return;
    switch (e.kind) {
        case K::MouseMove:
            // Key -1 stands for the mouse, which FlushMoves tells from fingers by its sign. A
            // newer position replaces the older one, so many moves in a frame become one command
            // per pointer.
            pendingMoves_[-1] = e.position;
            return;
        case K::FingerMove:
            pendingMoves_[e.fingerId] = e.position;
            return;
        default:
            break;
    }
    // Pending moves go out first, so on playback the pointer has arrived before the press or
    // release that followed.
    FlushMoves();
    switch (e.kind) {
        case K::MouseDown:
            heldButtons_.insert(e.button);
            Write(std::string(ButtonPrefix(e.button)) + "down " + At(e.position));
            break;
        case K::MouseUp:
            heldButtons_.erase(e.button);
            Write(std::string(ButtonPrefix(e.button)) + "up " + At(e.position));
            break;
        case K::FingerDown:
            heldFingers_.insert(e.fingerId);
            Write("finger " + std::to_string(e.fingerId) + " down " + At(e.position));
            break;
        case K::FingerUp:
        case K::FingerCancel:
            heldFingers_.erase(e.fingerId);
            // A cancelled finger is written as a plain release, without a position.
            Write("finger " + std::to_string(e.fingerId) + " up" + (e.kind == K::FingerUp ? " " + At(e.position) : ""));
            break;
        case K::KeyDown:
            heldKeys_.insert(e.key);
            Write("keydown " + e.key);
            break;
        case K::KeyUp:
            heldKeys_.erase(e.key);
            Write("keyup " + e.key);
            break;
        case K::PadConnected:
        case K::PadDisconnected:
            Write(e.kind == K::PadConnected ? "pad connect" : "pad disconnect");
            break;
        case K::PadButtonDown:
        case K::PadButtonUp:
            if (e.kind == K::PadButtonDown)
                heldPadButtons_.insert(e.key);
            else
                heldPadButtons_.erase(e.key);
            Write(std::string(e.kind == K::PadButtonDown ? "pad down " : "pad up ") + InputScript::Quote(e.key));
            break;
        case K::PadAxis:
            // Axes away from zero are remembered so that a loss of focus can return them to rest.
            if (e.value != 0.0f)
                movedPadAxes_.insert(e.key);
            else
                movedPadAxes_.erase(e.key);
            Write("pad axis " + InputScript::Quote(e.key) + " " + InputScript::FormatNumber(e.value));
            break;
        case K::Resize:
            // Added straight to the text as a remark, so it takes no playback frame and leaves the
            // wait timing alone.
            text_ += "# screen resized to " + InputScript::FormatNumber(e.size.x) + "x" + InputScript::FormatNumber(e.size.y) + "\n";
            break;
        case K::ReleaseAll:
            text_ += "# focus lost: everything held is let go\n";
            // The event does not say what was held, so the tracked sets supply one release for
            // each button, finger, key and pad button, and a zero for each moved axis. Each goes
            // through Write, which takes the extra frames back from later waits.
            for (int b : heldButtons_) Write(std::string(ButtonPrefix(b)) + "up");
            for (int f : heldFingers_) Write("finger " + std::to_string(f) + " up");
            for (const std::string& k : heldKeys_) Write("keyup " + k);
            for (const std::string& b : heldPadButtons_) Write("pad up " + InputScript::Quote(b));
            for (const std::string& a : movedPadAxes_) Write("pad axis " + InputScript::Quote(a) + " 0");
            heldButtons_.clear();
            heldFingers_.clear();
            heldKeys_.clear();
            heldPadButtons_.clear();
            movedPadAxes_.clear();
            break;
        default:
            break;
    }
}

bool InputRecorder::Stop() {
    // Makes a repeated call harmless, such as the destructor's after an explicit Stop: nothing is
    // written twice.
    if (!recording_) return true;
    // Moves since the last flush would otherwise be missing from the file.
    FlushMoves();
    recording_ = false;
    // The world may already be gone at this point; then there is nothing to unsubscribe from.
    if (World* w = World::CurrentOrNull())
        if (InputSystem* in = w->FindSystem<InputSystem>()) in->OnEventApplied.RemoveToken(token_);
    // Passes through Write to get its own wait, so playback also keeps the idle time after the
    // last event.
    Write("quit");
    std::string error;
    if (!AtomicWriter::Write(path_, text_, error)) {
        Log::Error("Input recording not written to '" + path_ + "': " + error);
        return false;
    }
    Log::Info("Input recording written to '" + path_ + "'");
    return true;
}

}  // namespace eng
