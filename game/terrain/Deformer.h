#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/data/Reflect.h"

namespace eng {
class ImpulseSource;
class Transform;
}  // namespace eng
class SC_TerrainEditor;

/// A digging tool's contact with the ground. Every frame it casts a ray from
/// its object, keeps the contact state and, while in reach and allowed, asks
/// the brush editor beside it to stamp a crater at the contact point, shaking
/// the camera and sending a haptic pulse. Tools listen to its events.
class Deformer : public eng::Behaviour {
    ENG_REFLECTED(Deformer);

public:
    /// Direction of the contact ray.
    enum class RaycastDirection { WorldDown = 0, HandForward = 1 };

    /// The brush editor on the same object, looked up on the first frame.
    eng::Ref<SC_TerrainEditor> terrainEditor;
    /// True while the tool is in digging contact.
    bool onRay1Terrain = false;
    /// The "BuildTarget" marker made on the first frame; it follows the contact point.
    eng::Ref<eng::Transform> buildTarget;
    /// Raising mode: the brush lifts the ground; no spot light and no camera shake.
    bool editOneTime = false;
    /// Layers the contact ray can hit.
    int layermask = 0;
    /// Raised when digging contact begins.
    eng::Event<> OnDeformStart;
    /// Raised after every stamp.
    eng::Event<> OnDeform;
    /// Raised when digging contact ends.
    eng::Event<> OnDeformStop;
    RaycastDirection direcitonType = RaycastDirection::WorldDown;
    /// Greatest ray distance, in metres, at which the tool counts as touching the ground.
    float digStartLenght = 1.5f;
    /// The ray direction, recomputed every frame.
    eng::Vector3 raycastDir;
    /// The first impulse source in the scene, found on the first frame.
    eng::Ref<eng::ImpulseSource> camShakeSource;
    /// When false, being within reach causes no stamp and no event.
    bool IsActive = true;

    Deformer() = default;
    /// Copies the designer-set values; events, marker and contact start empty.
    Deformer(const Deformer& o);

    void Start() override;
    void Update() override;

    /// One camera impulse with velocity (0, -1, 0).
    void DoPlayCamShake();
    /// The per-frame contact test.
    void Raycast();
    /// One stamp, its event, the shake (not in raising mode) and the haptic pulse.
    void Deform();

private:
    void CreateSpotLight();
};
