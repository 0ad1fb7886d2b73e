#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/data/Reflect.h"
#include "engine/render/SkinnedMeshRenderer.h"

class FullButton;
namespace eng {
class SkinnedMeshRenderer;
class Transform;
}  // namespace eng

/// The circular stick model that mirrors the circular on-screen widget: its
/// arm tilts within two angle ranges and its rubber boot bends towards the
/// tilt through four blend shapes; at rest it relaxes to the centre.
class CircleJoyStick : public eng::Behaviour {
    ENG_REFLECTED(CircleJoyStick);

public:
    static constexpr int RightKeyNo = 0;
    static constexpr int LeftKeyNo = 1;
    static constexpr int DownKeyNo = 2;
    static constexpr int UpKeyNo = 3;

    float dampening = 1.0f;
    /// x bounds the arm's z angle, y its y angle, in degrees.
    eng::Vector2 minAngleValue{170, 80};
    eng::Vector2 maxAngleValue{190, 100};

    void Start() override;
    void Update() override;

    /// Tilts the stick to (x, y), both in [0, 1], and bends the boot to match.
    void SetRotation(float x, float y);
    /// Boot weight `targetID` = 100 × how far `calculatedValue` lies from `minValue` towards `maxValue`.
    void SetBlendShape(int targetID, float calculatedValue, float minValue, float maxValue);

    bool IsRotate() const { return isRotate; }
    void SetIsRotate(bool value) { isRotate = value; }
    eng::Vector2 CurrentValue() const { return currentValue; }
    ::FullButton* FullButton() const { return fullButton.get(); }
    eng::Transform* TargetArm() const { return targetArm.get(); }
    eng::SkinnedMeshRenderer* Boot() const { return seatsMesh.get(); }

private:
    eng::Ref<eng::Transform> targetArm;
    eng::Ref<eng::SkinnedMeshRenderer> seatsMesh;
    eng::Ref<::FullButton> fullButton;
    bool isRotate = false;
    eng::Vector2 currentValue{0.5f, 0.5f};
    eng::Vector2 defaultValue{0.5f, 0.5f};
};
