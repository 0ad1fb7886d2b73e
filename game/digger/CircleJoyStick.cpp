/*
 * Poses a stick model from a pair of values around a centre of 0.5, 0.5. SetRotation turns the
 * arm, sets four blend shapes and stores the pair; while the rotate flag is off, Update feeds it a
 * pair eased towards the centre. Whoever drives the stick must hold the flag on, or the next
 * Update starts pulling it back.
 */
#include "game/digger/CircleJoyStick.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/digger/FullButton.h"

ENG_COMPONENT(CircleJoyStick) {
    field("dampening", &CircleJoyStick::dampening);
    field("minAngleValue", &CircleJoyStick::minAngleValue);
    field("maxAngleValue", &CircleJoyStick::maxAngleValue);
}

namespace {
constexpr float kFullWeight = 100.0f;
constexpr float kArmX = 180.0f;
}  // namespace

void CircleJoyStick::Start() {
    currentValue = defaultValue;
    if (transform()->childCount() > 0) targetArm = transform()->GetChild(0);
    seatsMesh = GetComponentInChildren<eng::SkinnedMeshRenderer>(true);
    fullButton = GetComponentInChildren<::FullButton>(true);
}

void CircleJoyStick::Update() {
    if (isRotate) return;
    // Capped at 1 so a long frame lands on the centre instead of overshooting: 0.25 s at a
    // dampening of 10 would give 2.5.
    float factor = std::min(eng::Time::deltaTime() * dampening, 1.0f);
    currentValue = eng::Vector2::Lerp(currentValue, defaultValue, factor);
    SetRotation(currentValue.x, currentValue.y);
}

void CircleJoyStick::SetRotation(float x, float y) {
    if (eng::Transform* arm = targetArm.get())
        arm->SetLocalEulerAngles({kArmX, eng::Mathf::Lerp(minAngleValue.y, maxAngleValue.y, y),
                                  eng::Mathf::Lerp(maxAngleValue.x, minAngleValue.x, x)});
    // Each axis drives two opposed shapes that both start from 0.5: y = 0.75 gives the right shape
    // 100 × 0.5 = 50, and y = 0.25 gives the left one 50.
    SetBlendShape(RightKeyNo, y, 0.5f, 1.0f);
    SetBlendShape(LeftKeyNo, y, 0.5f, 0.0f);
    SetBlendShape(UpKeyNo, x, 0.5f, 1.0f);
    SetBlendShape(DownKeyNo, x, 0.5f, 0.0f);
    // Stored so that easing starts from the last pose shown.
    currentValue = {x, y};
}

void CircleJoyStick::SetBlendShape(int targetID, float calculatedValue, float minValue, float maxValue) {
    if (eng::SkinnedMeshRenderer* boot = seatsMesh.get())
        boot->SetBlendShapeWeight(targetID, kFullWeight * eng::Mathf::InverseLerp(minValue, maxValue, calculatedValue));
}
