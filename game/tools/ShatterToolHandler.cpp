/*
 * Wears a rock down while a hammer touches it and asks for the break when nothing is left.
 * Collision reports only open and close the touch; the wear itself runs from Update, so it goes on
 * between reports. Each step is raised through OnDeform for listeners that add it up, and the
 * final step hands the stored contact to ShatterOnCollision.
 */
#include "game/tools/ShatterToolHandler.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Outline.h"
#include "engine/shatter/ShatterComponent.h"
#include "game/feedback/SoundBank.h"
#include "game/tools/Hilti.h"

ShatterToolHandler::ShatterToolHandler(const ShatterToolHandler& o)
    : eng::Behaviour(o), requrementTime(o.requrementTime), outline(o.outline) {}

void ShatterToolHandler::Awake() {
    shatterOnCollision = GetComponent<ShatterOnCollision>();
    rb = GetComponent<eng::Rigidbody>();
    shatterComponent = GetComponent<eng::ShatterComponent>();
}

void ShatterToolHandler::Start() {
    if (!shatterComponent) return;
    // Whole rocks sit still until they break; pieces keep tumbling.
    if (shatterComponent->generation == 1 && rb) rb->isKinematic = true;
    shatterComponent->cuts = 3;
}

// Tries the object of the collision first, then climbs from the collider, so a hammer is found
// from a collider on one of its children too.
Hilti* ShatterToolHandler::HiltiOf(const eng::Collision& collision) {
    if (!collision.gameObject) return nullptr;
    if (Hilti* h = collision.gameObject->GetComponent<Hilti>()) return h;
    return collision.collider ? collision.collider->GetComponentInParent<Hilti>() : nullptr;
}

void ShatterToolHandler::OnCollisionEnter(const eng::Collision& collision) {
    Hilti* hilti = HiltiOf(collision);
    if (!hilti) return;
    // The first hammer is kept for good to spawn debris, while the touching one is cleared when
    // contact ends.
    if (!hiltiParent) hiltiParent = hilti;
    touching = hilti;
    hilti->SetDirtParticle(true);
    const eng::ContactPoint first = collision.GetContact(0);
    // The break comes many frames later, at the point where this touch began.
    col = {first.point, first.normal, eng::Ref<eng::Collider>(first.thisCollider)};
    isStay = true;
}

void ShatterToolHandler::OnCollisionExit(const eng::Collision& collision) {
    Hilti* hilti = HiltiOf(collision);
    if (!hilti) return;
    isStay = false;
    touching.Reset();
    hilti->SetDirtParticle(false);
}

void ShatterToolHandler::OnDisable() {
    // A rock that breaks (or goes) under the bit gets no exit report; the spray
    // would run on until the hammer is switched off.
    if (isStay && touching) touching->SetDirtParticle(false);
    // Cleared so that a rock enabled again wears only after a new touch.
    isStay = false;
    touching.Reset();
}

void ShatterToolHandler::Update() {
    if (isStay) Wear();
}

void ShatterToolHandler::Wear() {
    if (isShattered) return;
    if (hiltiParent) hiltiParent->SpawnRockWithTimer();
    // Raised before the check below, so the last step is counted as well: 4.0 of wear takes about
    // 200 frames and adds up to about 4.0 for the listeners.
    OnDeform.Raise(kWearPerFrame);
    requrementTime -= kWearPerFrame;
    if (requrementTime > 0) return;
    if (outline) eng::Destroy(outline.get());
    if (rb) rb->isKinematic = false;
    // From here on Wear returns at its first test, so no more wear is raised and the shatter is
    // requested once.
    isShattered = true;
    // Only a whole rock breaks under the bit; its pieces carry this handler too.
    if (shatterComponent && shatterComponent->generation == 1) SoundBank::PlayAt("RockCrack", transform()->position());
    if (shatterOnCollision) shatterOnCollision->Shatter(col);
}

ENG_COMPONENT(ShatterToolHandler) {
    field("requrementTime", &ShatterToolHandler::requrementTime);
    field("outline", &ShatterToolHandler::outline);
}
