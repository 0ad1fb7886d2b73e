#pragma once
#include <string>
#include <vector>

#include "engine/camera/CameraBlend.h"
#include "engine/camera/CameraImpulse.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"

namespace eng {

/// Drives the object tagged "MainCamera" after LateUpdate: it takes the pose
/// of the live virtual camera, blends between poses when the live camera
/// changes, and adds the shakes of fired impulses on top. A main camera with
/// a CameraBrain that is switched off is left alone. Created by the
/// first virtual camera or impulse; owned by the world.
class VirtualCameraSystem : public WorldSystem {
public:
    int order() const override { return 100; }
    void AfterLateUpdate() override;

    /// Called by VirtualCamera when it is enabled and disabled.
    void Register(VirtualCamera* camera);
    void Unregister(VirtualCamera* camera);
    /// Called by ImpulseSource; the shake starts this frame.
    void AddImpulse(const CameraImpulse& impulse);

    /// The camera the view shows or blends towards; null when none is enabled.
    VirtualCamera* liveCamera() const;
    bool isBlending() const { return blending_; }
    /// Weight of the live camera in the current blend (1 when not blending).
    float blendWeight() const;
    /// The blend in progress, or the last one used.
    const CameraBlend& activeBlend() const { return blend_; }
    /// Shake added to the view on the last update.
    Vector3 shakeOffset() const { return lastShake_; }
    int activeImpulseCount() const { return static_cast<int>(impulses_.size()); }
    /// The object being driven, or null when no object is tagged "MainCamera".
    GameObject* target() const { return target_.get(); }

private:
    struct Pose {
        Vector3 position;
        Quaternion rotation;
    };

    GameObject* FindTarget();
    VirtualCamera* PickLive() const;
    void SwitchTo(VirtualCamera* next);
    Pose BasePose(GameObject* target);
    Vector3 ShakeAt(float now);

    std::vector<Ref<VirtualCamera>> cameras_;
    std::vector<CameraImpulse> impulses_;
    Ref<GameObject> target_;
    Ref<VirtualCamera> live_;
    std::string liveName_;
    bool hasOutput_ = false;
    Pose lastBase_;
    Vector3 lastShake_;
    bool blending_ = false;
    CameraBlend blend_;
    Pose blendFrom_;
    float blendElapsed_ = 0;
};

}  // namespace eng
