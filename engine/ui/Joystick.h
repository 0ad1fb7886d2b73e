#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/data/Reflect.h"
#include "engine/ui/IPointerHandler.h"

namespace eng {

class RectTransform;

/// Which ways a stick's knob travels.
enum class JoystickAxes {
    Both,        ///< anywhere within the radius
    Vertical,    ///< up and down only (x reads 0)
    Horizontal,  ///< left and right only (y reads 0)
};

/// An on-screen stick: a press on its base grabs it, the knob follows the
/// finger up to `radius` canvas units from the base's centre, and the value
/// is that offset over the radius, each component in [-1, 1]. Inside the dead
/// zone (a fraction of the radius) the value reads zero; beyond it the value
/// is the offset as it is, not rescaled.
///
/// OnPressed comes with the press, OnValue every frame while held (the press
/// frame included, unchanged values too), OnReleased with the release or when
/// the stick is disabled or hidden while held. Needs a Graphic (the base
/// image) on its object to be hit.
class Joystick : public Behaviour, public IPointerHandler {
    ENG_REFLECTED(Joystick);

public:
    /// Knob travel in canvas units; 0 or less uses half the base's width.
    float radius = 0;
    /// Fraction of the radius around the centre that reads as zero.
    float deadZone = 0.1f;
    /// A slider-like stick keeps its knob on its track.
    JoystickAxes axes = JoystickAxes::Both;
    /// The base the knob moves over (this object's rectangle when empty).
    Ref<RectTransform> base;
    /// The knob, anchored at the base's centre (the first child rectangle when empty).
    Ref<RectTransform> knob;

    Event<> OnPressed;
    Event<Vector2> OnValue;
    Event<> OnReleased;

    bool pressed() const { return pressed_; }
    Vector2 value() const { return value_; }
    /// Finger id of the press (-1 the mouse).
    int pointerId() const { return pointerId_; }

    void Awake() override;
    void Update() override;
    void OnDisable() override;

    bool HandlesPointerEvent(EventTriggerType type) const override {
        return type == EventTriggerType::PointerDown || type == EventTriggerType::PointerUp;
    }
    void OnPointerEvent(EventTriggerType type, const PointerEventData& data) override;

    /// Value for a pointer at a screen point, dead zone applied; also places the knob.
    Vector2 Follow(Vector2 screenPoint);

private:
    float Radius() const;
    void Release();

    bool pressed_ = false;
    int pointerId_ = 0;
    Vector2 value_;
};

}  // namespace eng
