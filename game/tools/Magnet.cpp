#include "game/tools/Magnet.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"
#include "game/tools/MovableObject.h"

namespace {
constexpr float kNudge = 0.0001f;
}  // namespace

ENG_COMPONENT(Magnet) {
    base<HandDefault>();
    field("currentModelRenderer", &Magnet::currentModelRenderer);
    field("craneCollider", &Magnet::craneCollider);
    field("magnetParticleEffect", &Magnet::magnetParticleEffect);
    field("offset", &Magnet::offset);
}

void Magnet::Awake() {
    HandDefault::Awake();
    // Off until switched on: the solid face must not shove objects around while the magnet hangs idle.
    if (craneCollider) craneCollider->SetEnabled(false);
    if (magnetParticleEffect) magnetParticleEffect->SetActive(false);
}

void Magnet::Start() {
    magnetRigidbody = GetComponent<eng::Rigidbody>();
    FindAnchor();
}

eng::Vector3 Magnet::GetMainShaftLocalAngle() { return {0.0f, 0.0f, -20.0f}; }

eng::Sequence Magnet::SetActionCoroutine(bool active, eng::Action OnComplate) {
    if (magnetRigidbody && magnetRigidbody->IsSleeping()) {
        // Wake the body and touch the transform so that the physics world
        // reports again what already lies in the magnet's reach.
        magnetRigidbody->WakeUp();
        eng::Transform* t = transform();
        t->SetLocalScale(t->localScale() + eng::Vector3{kNudge, kNudge, kNudge});
        t->SetLocalScale(t->localScale() - eng::Vector3{kNudge, kNudge, kNudge});
    }
    if (magnetParticleEffect) magnetParticleEffect->SetActive(active);
    isCraneClosed = active;
    if (craneCollider) craneCollider->SetEnabled(active);
    LogClosed(active);
    if (isHoldingObject && !isCraneClosed) Release();
    return HandDefault::SetActionCoroutine(active, std::move(OnComplate));
}

void Magnet::OnTriggerStay(eng::Collider* other) {
    auto* object = other ? other->GetComponent<MovableObject>() : nullptr;
    if (!object) return;
    isMovableObjectInRange = true;
    if (isHoldingObject || object->IsPlaced() || !isCraneClosed) return;
    SetCurrent(object);
    Grab();
}

void Magnet::OnTriggerExit(eng::Collider* other) {
    if (!other || !other->CompareTag(MovableObject::kTag)) return;
    isMovableObjectInRange = false;
    LogInRange(false);
}

void Magnet::Grab() {
    MovableObject* object = HangCurrentOnAnchor();
    if (!object) return;
    eng::Transform* t = object->transform();
    eng::Tween::Kill(t);
    eng::Tween::LocalMove(t, offset, kEaseSeconds).SetEase(eng::Ease::OutQuad);
    object->Pick();
    eng::Log::Info("Crane: Grabbed object -> " + object->name());
}

void Magnet::Release() {
    // An ease still under way would carry on in world space once detached
    // and fling the load towards the world origin.
    if (currentMovableObject) eng::Tween::Kill(currentMovableObject->transform());
    MovableObject* object = DropCurrent();
    if (!object) return;
    // The magnet lets go without an event: the handler keeps showing the free areas.
    object->isPicked = false;
    eng::Log::Info("Crane: Released object -> " + object->name());
}

LiftingTool::ProbeRule Magnet::CarryingRule() const { return {terrainLayerMask | rockLayerMask, 3, 1.0f, 0.6f}; }
LiftingTool::ProbeRule Magnet::EmptyRule() const { return {terrainLayerMask | vehicleLayerMask | rockLayerMask, 3, 1.0f, 1.0f}; }
