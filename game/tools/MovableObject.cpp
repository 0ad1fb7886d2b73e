/*
 * Tracks one load from pick to placement. It starts out placed, which makes it ignore areas until
 * MovableObjectHandler::Setup clears that flag. A tool then picks it, and once it is no longer
 * picked, touching a collider with the area tag parents it there, glides it into the target pose
 * and raises OnPlaced, on which the handler advances the stage.
 */
#include "game/tools/MovableObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Outline.h"
#include "engine/tween/Tween.h"
#include "game/tools/MovableObjectRealeseArea.h"

namespace {
constexpr float kGlideSeconds = 0.3f;
}  // namespace

ENG_COMPONENT(MovableObject) { field("outline", &MovableObject::outline); }

void MovableObject::Awake() {
    rb = GetComponent<eng::Rigidbody>();
    // A body that fell asleep would stop reporting that it stays in a tool's reach.
    if (rb) rb->sleepThreshold = 0.0f;
    else eng::Log::Warning("MovableObject " + name() + " has no Rigidbody; it cannot fall or be carried", this);
    isPlaced = true;
}

void MovableObject::Start() {
    if (rb && rb->IsSleeping()) rb->WakeUp();
}

void MovableObject::Pick() {
    // Raised before the flag is set, so listeners still see isPicked as false during the event.
    OnPicked.Raise(this);
    isPicked = true;
}

void MovableObject::UnPick() { isPicked = false; }

void MovableObject::OnTriggerEnter(eng::Collider* other) {
    // isPicked keeps a carried load from being taken while it passes through an area, and isPlaced
    // stops the repeated stay calls from placing it twice.
    if (!other || !other->CompareTag(kAreaTag) || isPlaced || isPicked) return;
    PlaceInto(other);
}

void MovableObject::OnTriggerStay(eng::Collider* other) { OnTriggerEnter(other); }

void MovableObject::PlaceInto(eng::Collider* areaCollider) {
    auto* area = areaCollider->GetComponent<MovableObjectRealeseArea>();
    eng::Transform* target = area ? area->GetTargetTransform() : nullptr;
    if (!target) {
        // Without its pose the object would be stuck, kinematic, wherever it fell.
        eng::Log::Warning("MovableObject " + name() + ": area " + areaCollider->name() +
                              " has no MovableObjectRealeseArea with a target child; not placed",
                          this);
        return;
    }
    // Physics must let go of the body, or gravity would work against the glide.
    if (rb) rb->isKinematic = true;
    eng::Transform* t = transform();
    // Parent first: the target pose is local to the area, so the tweens below are only right once
    // the object is its child. Killing older tweens keeps a tool's unfinished ease from competing
    // with the glide.
    t->SetParent(areaCollider->transform(), true);
    eng::Tween::Kill(t);
    eng::Tween::LocalMove(t, target->localPosition(), kGlideSeconds).SetEase(eng::Ease::OutCirc);
    eng::Tween::LocalRotate(t, target->localEulerAngles(), kGlideSeconds, eng::RotateMode::Fast).SetEase(eng::Ease::Linear);
    // Set before the event, so listeners already find the object placed, although the glide has
    // only just begun.
    isPlaced = true;
    OnPlaced.Raise(this, areaCollider->gameObject());
}
