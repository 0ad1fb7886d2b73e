/*
 * Turns a horizontal drag into a new local z angle kept between two bounds, and reports that angle
 * as a share of the upper bound. Awake checks the bounds before any drag relies on them; each
 * Dragging call then starts from the transform's present angle, so no drag state is kept between
 * calls.
 */
#include "game/digger/ArmSelectable.h"

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"

ENG_COMPONENT(ArmSelectable) {
    field("multipiler", &ArmSelectable::multipiler);
    field("maximumAngle", &ArmSelectable::maximumAngle);
    field("minimumAngle", &ArmSelectable::minimumAngle);
}

void ArmSelectable::Awake() {
    // A zero maximum would turn every report into a division by zero.
    if (maximumAngle == 0.0f) {
        eng::Log::Error("ArmSelectable " + name() + ": maximumAngle must not be 0; using 50", this);
        maximumAngle = 50.0f;
    }
    if (minimumAngle > maximumAngle) {
        eng::Log::Error("ArmSelectable " + name() + ": minimumAngle is above maximumAngle; bounds swapped", this);
        std::swap(minimumAngle, maximumAngle);
    }
}

void ArmSelectable::StartHold(eng::Vector3 /*startPoint*/) {}
void ArmSelectable::StopHold(eng::Vector3 /*endPoint*/) {}

float ArmSelectable::Angle() const { return eng::Mathf::WrapAngle180(transform()->localEulerAngles().z); }

void ArmSelectable::Dragging(eng::Vector3 delta) {
    // With the default fields, an angle of 20 and a delta.x of 5 give 15, reported as 15 / 50 =
    // 0.3.
    float z = eng::Mathf::Clamp(Angle() - delta.x * multipiler, minimumAngle, maximumAngle);
    // Listeners run before the transform turns, so Angle() still gives them the old angle.
    OnAngleChanged.Raise(z / maximumAngle);
    eng::Vector3 e = transform()->localEulerAngles();
    transform()->SetLocalEulerAngles({e.x, e.y, z});
}
