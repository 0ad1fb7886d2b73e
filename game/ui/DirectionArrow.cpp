/*
 * Turns its object a little each frame towards the goal as seen from the player, with height left
 * out.
 */
#include "game/ui/DirectionArrow.h"

#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"

ENG_COMPONENT(DirectionArrow) {
    field("finishPosition", &DirectionArrow::finishPosition);
    field("PlayerPosition", &DirectionArrow::PlayerPosition);
    field("rotationSpeed", &DirectionArrow::rotationSpeed);
}

void DirectionArrow::Update() {
    if (!finishPosition || !PlayerPosition) return;
    eng::Vector3 v = finishPosition->position() - PlayerPosition->position();
    v.y = 0.0f;
    // Standing on the goal gives no direction; keep the last one.
    if (v.sqrMagnitude() < 1e-12f) return;
    eng::Quaternion target = eng::Quaternion::LookRotation(v, eng::Vector3::up());
    // The step depends on frame time: at speed 50, a frame of 0.01 seconds covers half of the
    // remaining turn.
    transform()->SetRotation(eng::Quaternion::Slerp(transform()->rotation(), target, rotationSpeed * eng::Time::deltaTime()));
}
