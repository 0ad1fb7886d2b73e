/*
 * Each frame picks the live virtual camera, works out a base pose, adds the impulses' shake and
 * writes the result to the main camera. Base and shake are remembered separately: the base is
 * where the next blend starts, and the shake is what must be taken off again when no camera drives
 * the view.
 */
#include "engine/camera/VirtualCameraSystem.h"

#include <algorithm>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Time.h"

namespace eng {

namespace {
constexpr const char* kMainCameraTag = "MainCamera";
}

void VirtualCameraSystem::Register(VirtualCamera* camera) {
    for (auto& c : cameras_)
        if (c == camera) return;
    cameras_.push_back(camera);
}

void VirtualCameraSystem::Unregister(VirtualCamera* camera) {
    // Empty references go too, whatever the argument, so passing null is a pure clean-up.
    std::erase_if(cameras_, [&](const Ref<VirtualCamera>& c) { return !c || c == camera; });
}

void VirtualCameraSystem::AddImpulse(const CameraImpulse& impulse) { impulses_.push_back(impulse); }

VirtualCamera* VirtualCameraSystem::liveCamera() const { return live_.get(); }

float VirtualCameraSystem::blendWeight() const { return blending_ ? blend_.Weight(blendElapsed_) : 1.0f; }

GameObject* VirtualCameraSystem::FindTarget() {
    GameObject* t = target_.get();
    // The cached target is kept only while it is still active, tagged and not about to be
    // destroyed; otherwise the tag search runs again.
    if (t && t->activeInHierarchy() && t->CompareTag(kMainCameraTag) && !t->destroyPending()) return t;
    GameObject* found = GameObject::FindWithTag(kMainCameraTag);
    if (found != t) {
        // A new main camera starts from its own pose: nothing to undo, nothing to blend from.
        target_ = found;
        hasOutput_ = false;
        lastShake_ = Vector3::zero();
        blending_ = false;
    }
    return found;
}

VirtualCamera* VirtualCameraSystem::PickLive() const {
    VirtualCamera* best = nullptr;
    for (const auto& ref : cameras_) {
        VirtualCamera* c = ref.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        // Two cameras of priority 10 enabled as numbers 3 and 5 give number 5; one of priority 11
        // beats both.
        if (!best || c->priority() > best->priority() ||
            (c->priority() == best->priority() && c->activationOrder() > best->activationOrder()))
            best = c;
    }
    return best;
}

void VirtualCameraSystem::SwitchTo(VirtualCamera* next) {
    std::string nextName = next ? next->name() : std::string();
    // Without earlier output there is no pose to blend from, so the first live camera is shown at
    // once.
    if (next && hasOutput_) {
        // Blend from wherever the view is now, so an interrupted blend carries on smoothly.
        CameraBlend chosen{CameraBlendStyle::EaseInOut, 2.0f};
        if (auto* brain = target_ ? target_->GetComponent<CameraBrain>() : nullptr)
            chosen = brain->BlendFor(liveName_, nextName);
        blend_ = chosen;
        // The base excludes the shake, so a kick in progress is not frozen into the start of the
        // blend.
        blendFrom_ = lastBase_;
        blendElapsed_ = 0;
        blending_ = !chosen.IsCut();
    } else {
        blending_ = false;
    }
    live_ = next;
    // Kept as a copy because the camera may be gone by the next switch, when BlendFor needs its
    // name. It must change only after that call has read the old one.
    liveName_ = nextName;
}

VirtualCameraSystem::Pose VirtualCameraSystem::BasePose(GameObject* target) {
    VirtualCamera* live = live_.get();
    if (!live) {
        // Nobody drives the view: keep it where it is, without the last shake.
        Transform* t = target->transform();
        // A view at height 5.1 with a last shake of 0.1 gives a base of 5.0; without the
        // subtraction the offsets would pile up frame by frame.
        return {t->position() - lastShake_, t->rotation()};
    }
    // Read anew each frame, so a blend heads for where the live camera is now, even if it moves.
    Pose to{live->transform()->position(), live->transform()->rotation()};
    if (!blending_) return to;
    float w = blend_.Weight(blendElapsed_);
    return {Vector3::LerpUnclamped(blendFrom_.position, to.position, w),
            Quaternion::Slerp(blendFrom_.rotation, to.rotation, w)};
}

Vector3 VirtualCameraSystem::ShakeAt(float now) {
    Vector3 sum;
    for (const auto& i : impulses_) sum += i.Displacement(now - i.startTime);
    std::erase_if(impulses_, [&](const CameraImpulse& i) { return i.Finished(now - i.startTime); });
    return sum;
}

void VirtualCameraSystem::AfterLateUpdate() {
    Unregister(nullptr);  // drops cameras destroyed without being disabled
    GameObject* target = FindTarget();
    float now = Time::time();
    // A main camera whose brain is switched off flies on its own (the developers' fly camera).
    const CameraBrain* brain = target ? target->GetComponent<CameraBrain>() : nullptr;
    if (!target || (brain && !brain->enabled())) {
        // Called only to expire old impulses; the sum is dropped.
        ShakeAt(now);
        return;
    }
    // Nothing to do, so the transform stays untouched. A remaining last shake forces one more
    // pass, which removes it from the view.
    if (cameras_.empty() && impulses_.empty() && lastShake_ == Vector3::zero() && !live_) return;

    VirtualCamera* next = PickLive();
    if (next != live_.get()) {
        // The frame of a switch adds no time, so a blend starts at weight 0, exactly on the old
        // view.
        SwitchTo(next);
    } else if (blending_) {
        blendElapsed_ += Time::deltaTime();
        if (blendElapsed_ >= blend_.time) blending_ = false;
    }

    Pose base = BasePose(target);
    Vector3 shake = ShakeAt(now);
    target->transform()->SetPositionAndRotation(base.position + shake, base.rotation);
    lastBase_ = base;
    lastShake_ = shake;
    // Once set, this holds until the main camera changes, so a camera enabled after a gap still
    // blends in from the resting view.
    hasOutput_ = live_.get() != nullptr || hasOutput_;
}

}  // namespace eng
