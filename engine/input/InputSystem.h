#pragma once
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/WorldSystem.h"
#include "engine/input/CursorLockMode.h"
#include "engine/input/Finger.h"
#include "engine/input/InputEvent.h"
#include "engine/input/PlatformInputBridge.h"
#include "engine/input/Touch.h"

namespace eng {

/// The world's input state. Events (from the window or from an input script)
/// are queued at any time and applied at the start of the next frame, before
/// any component runs, so every component of a frame sees the same input.
/// Window events are taken from the world's PlatformEvents inbox when it has
/// one; scripts and tests call Queue.
///
/// A button, finger or key changes at most once per frame: a second change
/// waits for the next frame, so a press released within one frame is still
/// seen as held for a frame (touchpad taps, scripted taps).
///
/// The pointer is the mouse's left button, or the first finger that touched
/// while nothing else was pressing; button 0 of the mouse calls reads it.
class InputSystem final : public WorldSystem {
public:
    /// How short and how still a press must be to count as a tap.
    struct TapSettings {
        float maxDuration = 0.25f;  ///< seconds (unscaled) from press to release, inclusive
        float maxMovement = 20.0f;  ///< pixels from the press position at any moment, inclusive
    };

    int order() const override { return -1000; }
    void BeginFrame() override;

    /// Adds an event for the next frame start.
    void Queue(InputEvent event);
    int queuedCount() const { return static_cast<int>(queue_.size()); }

    // Pointer and mouse buttons (0 left or the pointer, 1 right, 2 middle).
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    /// Pointer position in pixels, origin bottom left.
    Vector2 pointerPosition() const { return pointerPosition_; }
    /// The mouse's own position (hover), pixels, origin bottom left.
    Vector2 mousePosition() const { return mousePosition_; }
    /// Finger id of the pointer's current or latest press, or Finger::kMouse.
    int pointerId() const { return lastPointerId_; }
    /// True while the pointer is a finger rather than the mouse.
    bool pointerIsFinger() const { return pointerFinger_ != kNoFinger; }
    /// Pointer movement during this frame in pixels (relative motion when the cursor is locked).
    Vector2 pointerDelta() const { return axisDelta_; }

    /// Fingers on the screen this frame, including those lifted this frame.
    const std::vector<Touch>& touches() const { return touches_; }

    // Keys by name as the window spells them (SDL: "Left Shift", "Left Ctrl", "Space",
    // "W", "Return", "Escape", "Left"), in any case; "left control", "enter", "esc",
    // "spacebar" and "left arrow" (and the like) are read as those.
    bool GetKey(std::string_view name) const;
    bool GetKeyDown(std::string_view name) const;
    bool GetKeyUp(std::string_view name) const;
    // Game controllers, merged into one: buttons and axes by SDL's game-controller
    // names in any case ("a", "start", "leftshoulder", "dpup"; "leftx", "lefty",
    // "righttrigger"). Sticks read -1..1 with y up, triggers 0..1; when the last
    // pad goes away everything it held is released and its axes read 0.
    bool GetPadButton(std::string_view name) const;
    bool GetPadButtonDown(std::string_view name) const;
    bool GetPadButtonUp(std::string_view name) const;
    float GetPadAxis(std::string_view name) const;
    /// Game controllers plugged in now.
    int padCount() const { return padCount_; }
    /// True when a key or pad button is held or changed this frame, or a pad is in use:
    /// readers of many bindings can skip their lookups on the other frames.
    bool keysOrPadActive() const {
        return !keys_.held.empty() || !keys_.up.empty() || padCount_ > 0 || !padAxes_.empty() || !pad_.held.empty() ||
               !pad_.up.empty();
    }
    /// Frame count of the latest key, pad or pointer press (-1: none yet), and whether it was a finger's.
    int lastPressFrame() const { return lastPressFrame_; }
    bool lastPressWasFinger() const { return lastPressWasFinger_; }

    /// "Mouse X" and "Mouse Y": pointer movement this frame times `mouseSensitivity`.
    /// Unknown names read 0 (logged once per name).
    float GetAxis(std::string_view name) const;
    float mouseSensitivity = 0.1f;

    // Cursor, applied by the window each frame.
    CursorLockMode cursorLockState() const { return lockState_; }
    void SetCursorLockState(CursorLockMode mode) { lockState_ = mode; }
    bool cursorVisible() const { return cursorVisible_; }
    void SetCursorVisible(bool visible) { cursorVisible_ = visible; }

    /// Screen size in pixels (eng::Screen): the window's, or a setting without one (1280x720).
    Vector2 screenSize() const;
    /// Sets eng::Screen's size; sizes below 1 pixel are refused with a log line.
    void SetScreenSize(Vector2 size);

    // Touch layer.
    /// Presses alive this frame: fingers and the mouse's left button (index Finger::kMouse).
    const std::vector<Finger>& fingers() const { return fingers_; }
    TapSettings tapSettings;
    /// Raised for every tap at the start of the frame of its release, before
    /// any component sees that release.
    Event<const Finger&> OnFingerTap;

    /// Lets the UI say whether a screen point is over a widget (for Finger::startedOverGui).
    void SetOverUiQuery(std::function<bool(Vector2)> query) { overUi_ = std::move(query); }
    bool IsOverUi(Vector2 screenPoint) const { return overUi_ ? overUi_(screenPoint) : false; }

    /// Raised for each event as it is applied (the recorder listens).
    Event<const InputEvent&> OnEventApplied;

    /// Lower-case, trimmed key name with aliases resolved: the form keys are stored and compared in.
    static std::string NormalizeKey(std::string_view name);

private:
    static constexpr int kNoFinger = -2;

    void StartFrame();
    /// False when the event must wait for the next frame.
    bool Apply(const InputEvent& e);
    bool Transition(const std::string& source);
    void MouseDown(const InputEvent& e);
    void MouseUp(const InputEvent& e, bool canceled);
    void MouseMove(const InputEvent& e, bool countsForAxes);
    void FingerDown(const InputEvent& e);
    void FingerMove(const InputEvent& e);
    void FingerUp(const InputEvent& e, bool canceled);
    bool ReleaseAll();
    bool ApplyPad(const InputEvent& e);
    void ReleasePad();
    void NotePress(bool finger);
    void PressFinger(int index, Vector2 position);
    void MoveFinger(int index, Vector2 position);
    void ReleaseFinger(int index, Vector2 position, bool canceled);
    Finger* FindFinger(int index);
    Touch* FindTouch(int fingerId);
    void ReportTaps();

    void TakeWindowEvents();

    PlatformInputBridge bridge_;
    std::deque<InputEvent> queue_;
    std::unordered_set<std::string> changedThisFrame_;

    bool mouseHeld_[3] = {false, false, false};
    bool mouseDown_[3] = {false, false, false};
    bool mouseUp_[3] = {false, false, false};
    Vector2 mousePosition_;
    bool pointerDown_ = false, pointerUp_ = false;
    int pointerFinger_ = kNoFinger;  // finger id, or kMouse, or none
    int lastPointerId_ = Finger::kMouse;
    Vector2 pointerPosition_;
    Vector2 axisDelta_;

    std::vector<Touch> touches_;
    std::vector<Finger> fingers_;
    std::vector<int> releasedThisFrame_;

    /// Named controls (keys, pad buttons): held now, pressed and released this frame.
    struct Pressed {
        std::unordered_set<std::string> held, down, up;
    };
    /// A press or release of a named control; false when it must wait for the next frame.
    bool ApplyPress(Pressed& set, const std::string& source, std::string_view rawName, bool down);

    Pressed keys_, pad_;
    std::unordered_map<std::string, float> padAxes_;
    int padCount_ = 0;
    int lastPressFrame_ = -1;
    bool lastPressWasFinger_ = false;
    mutable std::unordered_set<std::string> unknownAxesLogged_;

    CursorLockMode lockState_ = CursorLockMode::None;
    bool cursorVisible_ = true;
    std::function<bool(Vector2)> overUi_;
};

}  // namespace eng
