/*
 * Turns a queue of input events into the per-frame state that the Get calls read. BeginFrame puts
 * the window's converted events behind those already queued, resets the one-frame flags, then
 * applies events from the front until one is refused. A refused event stays at the front and holds
 * back everything behind it, so events keep their order across frames. Mouse and finger events
 * both feed the shared pointer state and the finger list. Taps are judged at release but reported
 * only after the frame's last event has been applied.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/PlatformEvents.h"
#include "engine/render/Screen.h"

namespace eng {
namespace {

// Unscaled time accumulates in floats; a tap of exactly the allowed length
// must not fail by a rounding error.
constexpr float kTimeTolerance = 1e-4f;

bool ValidButton(int b) { return b >= 0 && b < 3; }

}  // namespace

// Lower-casing comes before the alias lookup because the table is in lower case: "  Left Control "
// is trimmed, lowered and returned as "left ctrl". The whole name must match, so "keypad enter"
// stays as it is. No alias leads to another alias, so normalizing a name twice changes nothing.
std::string InputSystem::NormalizeKey(std::string_view name) {
    size_t a = 0, b = name.size();
    while (a < b && std::isspace(static_cast<unsigned char>(name[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(name[b - 1]))) --b;
    std::string out(name.substr(a, b - a));
    // std::tolower is undefined for negative values, which a plain char can hold, hence the cast
    // to unsigned char first.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The window names keys as SDL does; other common spellings would otherwise never match.
    static const std::pair<const char*, const char*> kAliases[] = {
        {"left control", "left ctrl"}, {"right control", "right ctrl"}, {"esc", "escape"},       {"enter", "return"},
        {"spacebar", "space"},         {"left arrow", "left"},          {"right arrow", "right"}, {"up arrow", "up"},
        {"down arrow", "down"},
    };
    for (auto& [alias, sdl] : kAliases)
        if (out == alias) return sdl;
    return out;
}

void InputSystem::Queue(InputEvent event) { queue_.push_back(std::move(event)); }

void InputSystem::SetScreenSize(Vector2 size) {
    // The negated test also refuses NaN, for which both comparisons are false. A refused size
    // leaves the old one in place. Accepted fractions are cut off below: 1280.7 becomes 1280.
    if (!(size.x >= 1 && size.y >= 1)) {
        Log::Warning("Screen size " + std::to_string(size.x) + "x" + std::to_string(size.y) +
                     " refused: both sides must be at least 1 pixel");
        return;
    }
    Screen::SetSize(static_cast<int>(size.x), static_cast<int>(size.y));
}

Vector2 InputSystem::screenSize() const { return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}; }

// ---------------------------------------------------------------- frame

void InputSystem::TakeWindowEvents() {
    World* world = World::CurrentOrNull();
    PlatformEvents* window = world ? world->FindSystem<PlatformEvents>() : nullptr;
    // With no world or no PlatformEvents system, the only input is what was passed to Queue.
    if (!window) return;
    for (const PlatformEvent& e : window->thisFrame())
        if (auto converted = bridge_.Convert(e)) queue_.push_back(std::move(*converted));
}

void InputSystem::BeginFrame() {
    TakeWindowEvents();
    StartFrame();
    while (!queue_.empty()) {
        // Apply returns true for ignored events too; false means only that the event must wait.
        // Skipping past a waiting event could apply a later one ahead of it.
        if (!Apply(queue_.front())) break;
        InputEvent applied = std::move(queue_.front());
        // The event leaves the queue before listeners run, so a listener that calls Queue changes
        // a queue that no longer holds it.
        queue_.pop_front();
        OnEventApplied.Raise(applied);
    }
    ReportTaps();
}

void InputSystem::StartFrame() {
    changedThisFrame_.clear();
    for (int b = 0; b < 3; ++b) mouseDown_[b] = mouseUp_[b] = false;
    pointerDown_ = pointerUp_ = false;
    axisDelta_ = {};
    keys_.down.clear();
    keys_.up.clear();
    pad_.down.clear();
    pad_.up.clear();
    releasedThisFrame_.clear();

    // A lifted touch stays listed for the rest of the frame of its release and is dropped here, at
    // the next frame's start. The survivors become Stationary until a move arrives.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    std::erase_if(fingers_, [](const Finger& f) { return f.up; });
    for (Finger& f : fingers_) {
        f.lastScreenPosition = f.screenPosition;
        f.down = false;
    }
}

// Records the change as well as testing for it, so it must be called only when the event will be
// applied on success. If a key's press and release are queued together, the press is applied now,
// the release is refused, and the next frame accepts it because StartFrame has emptied the set.
bool InputSystem::Transition(const std::string& source) {
    // A source that already changed this frame changes again next frame.
    return changedThisFrame_.insert(source).second;
}

bool InputSystem::Apply(const InputEvent& e) {
    using K = InputEvent::Kind;
    switch (e.kind) {
        case K::MouseMove:
            MouseMove(e, true);
            return true;
        case K::MouseDown:
        case K::MouseUp: {
            if (!ValidButton(e.button)) return true;  // extra buttons are not read
            bool down = e.kind == K::MouseDown;
            // Checked before Transition, so a repeat is consumed without using up the button's one
            // change for this frame.
            if (mouseHeld_[e.button] == down) return true;  // repeated edge: nothing changes
            if (!Transition("mouse" + std::to_string(e.button))) return false;
            if (down)
                MouseDown(e);
            else
                MouseUp(e, false);
            return true;
        }
        case K::FingerDown:
            if (FindTouch(e.fingerId)) {
                FingerMove(e);
                return true;
            }
            if (!Transition("finger" + std::to_string(e.fingerId))) return false;
            FingerDown(e);
            return true;
        case K::FingerMove:
            FingerMove(e);
            return true;
        case K::FingerUp:
        case K::FingerCancel: {
            Touch* t = FindTouch(e.fingerId);
            // FingerUp uses the touch without a null check, so a release with no live touch has to
            // stop here.
            if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return true;
            if (!Transition("finger" + std::to_string(e.fingerId))) return false;
            FingerUp(e, e.kind == K::FingerCancel);
            return true;
        }
        case K::KeyDown:
        case K::KeyUp:
            return ApplyPress(keys_, "key ", e.key, e.kind == K::KeyDown);
        case K::Resize:
            SetScreenSize(e.size);
            return true;
        case K::ReleaseAll:
            return ReleaseAll();
        case K::PadConnected:
        case K::PadDisconnected:
        case K::PadButtonDown:
        case K::PadButtonUp:
        case K::PadAxis:
            return ApplyPad(e);
    }
    return true;
}

// ---------------------------------------------------------------- mouse

void InputSystem::MouseMove(const InputEvent& e, bool countsForAxes) {
    // A delta sent with the event wins over the difference of positions, which would be zero if
    // the cursor is held in place.
    Vector2 moved = e.hasDelta ? e.delta : e.position - mousePosition_;
    mousePosition_ = e.position;
    // While a touch finger owns the pointer, the mouse still updates its own position but neither
    // moves the pointer nor turns the axes.
    if (pointerFinger_ == kNoFinger || pointerFinger_ == Finger::kMouse) {
        pointerPosition_ = e.position;
        if (countsForAxes) axisDelta_ += moved;
    }
    // Only a drag with the left button has a Finger to move.
    if (mouseHeld_[0]) MoveFinger(Finger::kMouse, e.position);
}

void InputSystem::MouseDown(const InputEvent& e) {
    // A press elsewhere (scripts jump) is not a movement the axes should turn by.
    MouseMove(InputEvent::MouseMove(e.position), false);
    mouseHeld_[e.button] = true;
    mouseDown_[e.button] = true;
    // The other buttons keep just their own flags: they create no Finger, cannot take the pointer
    // and do not count as the latest press.
    if (e.button != 0) return;
    NotePress(false);
    PressFinger(Finger::kMouse, e.position);
    // If a touch already owns the pointer, this press still becomes a Finger, but button 0 does
    // not report a new press.
    if (pointerFinger_ == kNoFinger) {
        pointerFinger_ = lastPointerId_ = Finger::kMouse;
        pointerDown_ = true;
        pointerPosition_ = e.position;
    }
}

void InputSystem::MouseUp(const InputEvent& e, bool canceled) {
    // Runs while the button is still marked held, so the left button's Finger also follows to the
    // release point.
    MouseMove(InputEvent::MouseMove(e.position), false);
    mouseHeld_[e.button] = false;
    mouseUp_[e.button] = true;
    if (e.button != 0) return;
    ReleaseFinger(Finger::kMouse, e.position, canceled);
    if (pointerFinger_ == Finger::kMouse) {
        // The pointer is not handed to another finger that is still down; it stays free until the
        // next press.
        pointerFinger_ = kNoFinger;
        pointerUp_ = true;
    }
}

// ---------------------------------------------------------------- fingers

void InputSystem::FingerDown(const InputEvent& e) {
    NotePress(true);
    Touch t;
    t.fingerId = e.fingerId;
    t.position = t.startPosition = e.position;
    t.phase = TouchPhase::Began;
    touches_.push_back(t);
    PressFinger(e.fingerId, e.position);
    if (pointerFinger_ == kNoFinger) {
        pointerFinger_ = lastPointerId_ = e.fingerId;
        pointerDown_ = true;
        pointerPosition_ = e.position;
    }
}

void InputSystem::FingerMove(const InputEvent& e) {
    Touch* t = FindTouch(e.fingerId);
    if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return;
    Vector2 moved = e.position - t->position;
    if (moved == Vector2{}) return;
    // Adds up, because several moves can be applied in one frame: steps of 3 and 4 pixels give a
    // delta of 7.
    t->deltaPosition += moved;
    t->position = e.position;
    // A touch that lands and moves in the same frame stays Began, so readers do not miss its
    // start.
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
    MoveFinger(e.fingerId, e.position);
    if (pointerFinger_ == e.fingerId) {
        pointerPosition_ = e.position;
        axisDelta_ += moved;
    }
}

// The touch must exist and be live; Apply and ReleaseAll both check this before calling.
void InputSystem::FingerUp(const InputEvent& e, bool canceled) {
    Touch* t = FindTouch(e.fingerId);
    // The cancel events built by ReleaseAll carry no position, so the touch's last known one is
    // used.
    Vector2 at = canceled ? t->position : e.position;
    if (!canceled) FingerMove(InputEvent::Finger(e.fingerId, InputEvent::Kind::FingerMove, at));
    t = FindTouch(e.fingerId);
    t->phase = canceled ? TouchPhase::Canceled : TouchPhase::Ended;
    ReleaseFinger(e.fingerId, at, canceled);
    if (pointerFinger_ == e.fingerId) {
        pointerFinger_ = kNoFinger;
        pointerUp_ = true;
    }
}

bool InputSystem::ApplyPress(Pressed& set, const std::string& source, std::string_view rawName, bool down) {
    std::string name = NormalizeKey(rawName);
    if (name.empty()) return true;
    if (set.held.count(name) == (down ? 1u : 0u)) return true;  // key repeat or stray release
    // The source prefix keeps a key and a pad button of the same name apart: "key a" and "pad a"
    // can both change in one frame.
    if (!Transition(source + name)) return false;
    if (down) {
        NotePress(false);
        set.held.insert(name);
        set.down.insert(name);
    } else {
        set.held.erase(name);
        set.up.insert(name);
    }
    return true;
}

// Waits if any button, finger or key has changed this frame; plain moves are not recorded as
// changes and do not delay it. Mouse and touch presses end as canceled, so none of them counts as
// a tap.
bool InputSystem::ReleaseAll() {
    if (!changedThisFrame_.empty()) return false;  // let this frame's presses be seen first
    for (int b = 0; b < 3; ++b)
        if (mouseHeld_[b]) MouseUp(InputEvent::MouseButton(b, false, mousePosition_), true);
    std::vector<int> ids;
    for (const Touch& t : touches_)
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) ids.push_back(t.fingerId);
    for (int id : ids) {
        InputEvent cancel;
        cancel.kind = InputEvent::Kind::FingerCancel;
        cancel.fingerId = id;
        FingerUp(cancel, true);
    }
    // The names must be copied to the released set before the held set is emptied, or no reader
    // would see these releases.
    for (const std::string& k : keys_.held) keys_.up.insert(k);
    keys_.held.clear();
    // Without the focus the window gets no pad events either, so a held button would stick.
    ReleasePad();
    // Makes the set non-empty, so a second ReleaseAll in this frame waits for the next.
    changedThisFrame_.insert("all");
    return true;
}

// ---------------------------------------------------------------- touch layer

Finger* InputSystem::FindFinger(int index) {
    for (Finger& f : fingers_)
        if (f.index == index && !f.up) return &f;
    return nullptr;
}

Touch* InputSystem::FindTouch(int fingerId) {
    for (Touch& t : touches_)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

void InputSystem::PressFinger(int index, Vector2 position) {
    Finger f;
    f.index = index;
    f.screenPosition = f.lastScreenPosition = f.startScreenPosition = position;
    f.startTime = Time::unscaledTime();
    f.down = true;
    // Asked once, at the press; dragging onto or off a widget later does not change it.
    f.startedOverGui = IsOverUi(position);
    fingers_.push_back(f);
}

void InputSystem::MoveFinger(int index, Vector2 position) {
    Finger* f = FindFinger(index);
    if (!f) return;
    f->screenPosition = position;
    f->maxDistance = std::max(f->maxDistance, Vector2::Distance(position, f->startScreenPosition));
}

void InputSystem::ReleaseFinger(int index, Vector2 position, bool canceled) {
    Finger* f = FindFinger(index);
    if (!f) return;
    // Counts the release point towards maxDistance before the tap is judged.
    MoveFinger(index, position);
    f->up = true;
    f->endTime = Time::unscaledTime();
    // The farthest distance counts, not the final one: with the default settings, a press that
    // strays 25 pixels and returns to its start within 0.2 seconds is no tap, since 25 exceeds 20.
    f->tap = !canceled && f->duration() <= tapSettings.maxDuration + kTimeTolerance && f->maxDistance <= tapSettings.maxMovement;
    releasedThisFrame_.push_back(index);
}

void InputSystem::ReportTaps() {
    // Goes in order of release. The finger is looked up again by index for each one, and the
    // search stops after the handlers have run, so no reference into the list is used after them.
    for (int index : releasedThisFrame_) {
        for (const Finger& f : fingers_) {
            if (f.index != index || !f.up || !f.tap) continue;
            Finger copy = f;  // handlers may press or release more
            OnFingerTap.Raise(copy);
            break;
        }
    }
}

// ---------------------------------------------------------------- reads

bool InputSystem::GetMouseButton(int button) const {
    // Button 0 stands for the pointer, so a touch reads as a left press. The other buttons read
    // the mouse alone, and the range check must come before the array access.
    if (button == 0) return pointerFinger_ != kNoFinger;
    return ValidButton(button) && mouseHeld_[button];
}

bool InputSystem::GetMouseButtonDown(int button) const {
    if (button == 0) return pointerDown_;
    return ValidButton(button) && mouseDown_[button];
}

bool InputSystem::GetMouseButtonUp(int button) const {
    if (button == 0) return pointerUp_;
    return ValidButton(button) && mouseUp_[button];
}

bool InputSystem::GetKey(std::string_view name) const { return keys_.held.count(NormalizeKey(name)) > 0; }
bool InputSystem::GetKeyDown(std::string_view name) const { return keys_.down.count(NormalizeKey(name)) > 0; }
bool InputSystem::GetKeyUp(std::string_view name) const { return keys_.up.count(NormalizeKey(name)) > 0; }

// Names must match exactly, unlike key names: "mouse x" is unknown here. With the default
// sensitivity of 0.1, a movement of 30 pixels reads as 3.
float InputSystem::GetAxis(std::string_view name) const {
    if (name == "Mouse X") return axisDelta_.x * mouseSensitivity;
    if (name == "Mouse Y") return axisDelta_.y * mouseSensitivity;
    std::string n(name);
    // insert reports whether the name is new, which limits the warning to one per name even if the
    // axis is read every frame.
    if (unknownAxesLogged_.insert(n).second) Log::Warning("Input axis '" + n + "' is not set up; it reads 0");
    return 0;
}

}  // namespace eng
