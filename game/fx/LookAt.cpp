/*
 * Start stores the local rotation, and Update blends back towards it while the target is beyond
 * the threshold; at exactly the threshold it does nothing.
 */
#include "game/fx/LookAt.h"

#include <algorithm>

#include "engine/core/Time.h"

ENG_COMPONENT(LookAt) {
    field("target", &LookAt::target);
    field("rotateStartDistance", &LookAt::rotateStartDistance);
}

namespace {
/// Share of the way back covered per second.
constexpr float kReturnRate = 5.0f;
}  // namespace

void LookAt::Start() { startLocalRotation = transform()->localRotation(); }

void LookAt::SetDireciton(eng::Transform* t) { target = t; }

void LookAt::Update() {
    if (!target) return;
    if (eng::Vector3::Distance(target->position(), transform()->position()) <= rotateStartDistance) return;
    // A 0.02 s frame covers a tenth of the remaining turn; from 0.2 s up the cap lands exactly on
    // it.
    float t = std::min(eng::Time::deltaTime() * kReturnRate, 1.0f);
    transform()->SetLocalRotation(eng::Quaternion::Lerp(transform()->localRotation(), startLocalRotation, t));
}
