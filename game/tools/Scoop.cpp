/*
 * Drives a digging bucket that turns between an open and a shut posture. While it is open the
 * digger works, and its callbacks run the dust and add to the clay load. SetActionCoroutine turns
 * the bucket over several frames, switches digger and lid at set moments and only then publishes
 * the new active state, which also selects what the movement probes collide with. Triggers keep a
 * list of the rocks within the bucket's reach.
 */
#include "game/tools/Scoop.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/terrain/Deformer.h"
#include "game/tools/CollactableRock.h"
#include "game/tools/CollectedClay.h"
#include "game/tools/CoverCollider.h"
#include "game/tools/CoverTrigger.h"

namespace {
// An empty bucket fills in four seconds of digging.
constexpr float kFillPerSecond = 0.25f;
// Every probe of the bucket uses the same ray grid.
constexpr int kProbeIteration = 2;
constexpr float kProbeCorrectRatio = 0.8f;
constexpr float kProbeDistance = 0.6f;
}  // namespace

void Scoop::Awake() {
    HandDefault::Awake();
    cover = GetComponentInChildren<CoverTrigger>(true);
    collectedClay = GetComponentInChildren<CollectedClay>(true);
    deformer = GetComponentInChildren<Deformer>(true);
    coverCollider = GetComponentInChildren<CoverCollider>(true);
    if (eng::Transform* dust = transform()->Find("Dust"))
        dustParticleSystem = dust->gameObject()->GetComponent<eng::ParticleSystem>();
    if (eng::Transform* holder = transform()->Find("ModelHolder"); holder && holder->childCount() > 0)
        currentModelRenderer = holder->GetChild(0)->gameObject()->GetComponent<eng::MeshRenderer>();
    rocks.clear();

    if (deformer) {
        deformer->OnDeformStart.Add([this] {
            // The check is made when the callback runs, so a bucket without dust digs all the
            // same. The object is activated before Play, because an inactive particle system would
            // not play.
            if (!dustParticleSystem) return;
            dustParticleSystem->gameObject()->SetActive(true);
            dustParticleSystem->Play();
        });
        deformer->OnDeformStop.Add([this] {
            if (!dustParticleSystem) return;
            dustParticleSystem->Stop();
            dustParticleSystem->gameObject()->SetActive(false);
        });
        deformer->OnDeform.Add(this, &Scoop::CollectClay);
    }
    // Starting state is open: not active, digger on, posture 0. This matches what a finished
    // switch to inactive leaves behind.
    SetIsActive(false);
    if (deformer) deformer->IsActive = true;
    SetPosture(0.0f);
}

eng::Vector3 Scoop::GetMainShaftLocalAngle() { return {0.0f, 0.0f, -90.0f}; }

// Maps 0 to the minimum arm rotation and 1 to the maximum, so 0.5 lies halfway between them. The
// value is stored even when an arm transform is missing, which lets a switch still run its course
// and finish.
void Scoop::SetPosture(float value) {
    currentRotValue = value;
    if (!minimumRotationArmTransform || !maximumRotationArmTransform) return;
    transform()->SetLocalRotation(eng::Quaternion::Lerp(minimumRotationArmTransform->localRotation(),
                                                        maximumRotationArmTransform->localRotation(),
                                                        std::clamp(value, 0.0f, 1.0f)));
}

void Scoop::CollectClay() {
    // The load only grows during play; it is emptied by ResetColledtedClay alone.
    collectedClayAmount = std::min(collectedClayAmount + eng::Time::deltaTime() * kFillPerSecond, 1.0f);
    if (collectedClay) collectedClay->SetCollectAmount(collectedClayAmount);
}

void Scoop::ResetColledtedClay() {
    // The stored amount has to be cleared along with the visible clay, since the next CollectClay
    // passes on the whole total and would bring the old load back.
    collectedClayAmount = 0.0f;
    if (deformer) deformer->IsActive = true;
    if (collectedClay) collectedClay->ResetClay();
}

// Timeline of a switch: `handIsActive` rises at once when shutting; the lid
// opens at once when opening, so the load can fall out while the bucket
// uncurls. The bucket turns for `scoopRotateComplateDuration`, the digger
// follows once the end posture is reached, and listeners hear of the switch
// one frame later, when the lid has closed or `handIsActive` has fallen.
eng::Sequence Scoop::SetActionCoroutine(bool active, eng::Action OnComplate) {
    if (active)
        handIsActive = true;
    else if (coverCollider)
        coverCollider->SetActive(false);
    // Starts from the present posture, not from the opposite end, so a switch begun halfway does
    // not make the bucket jump. It still takes the full duration, however short the way.
    const float start = currentRotValue;
    const float end = active ? 1.0f : 0.0f;
    const float duration = scoopRotateComplateDuration;
    float elapsed = 0.0f;
    while (elapsed < duration) {
        elapsed += eng::Time::deltaTime();
        // Shutting from 0.2, a quarter of the way through the time, gives 0.2 + 0.8 * 0.25 = 0.4.
        // The cap on the ratio keeps a long last frame from turning past the end.
        SetPosture(start + (end - start) * std::min(elapsed / duration, 1.0f));
        co_await eng::NextFrame();
    }
    // Digging belongs to the open bucket only. Until this point the digger keeps the state it had
    // before the turn.
    if (deformer) deformer->IsActive = !active;
    // Covers a duration of zero, where the loop never runs and the posture would otherwise stay at
    // its start.
    SetPosture(end);
    co_await eng::NextFrame();

    if (active) {
        if (coverCollider) coverCollider->SetActive(true);
    } else {
        handIsActive = false;
    }
    if (collectedClay) collectedClay->Drop();
    // The state changes before the callbacks, so listeners that ask IsActive, and probes they
    // trigger, already get the new answer.
    SetIsActive(active);
    // Reset passes an empty action, so this has to be checked before the call.
    if (OnComplate) OnComplate();
    OnHandCompletedSwitch.Raise(active);
}

void Scoop::Reset() {
    eng::Log::Info("SCoop Resettes", this);
    if (cover && cover->Col()) cover->Col()->isTrigger = true;
    // Opening takes several frames, so the bucket is not yet open when Reset returns. Its end is
    // announced through OnHandCompletedSwitch with false, like that of any other switch.
    StartSequence(SetActionCoroutine(false, {}));
}

// Makes the cover solid for the change of tool; Reset turns it back into a trigger.
void Scoop::PrepareToChange() {
    if (cover && cover->Col()) cover->Col()->isTrigger = false;
}

void Scoop::OnTriggerEnter(eng::Collider* other) {
    if (!other) return;
    CollactableRock* rock = other->GetComponent<CollactableRock>();
    if (!rock) return;
    // A rock can report more than one entry, for instance with several colliders, and must be
    // listed once so that a single erase removes it.
    if (std::none_of(rocks.begin(), rocks.end(), [rock](const auto& r) { return r.get() == rock; }))
        rocks.emplace_back(rock);
}

void Scoop::OnTriggerExit(eng::Collider* other) {
    if (!other) return;
    CollactableRock* rock = other->GetComponent<CollactableRock>();
    if (!rock) return;
    auto it = std::find_if(rocks.begin(), rocks.end(), [rock](const auto& r) { return r.get() == rock; });
    // A rock that was never listed is left alone, its isInArea flag included.
    if (it == rocks.end()) return;
    rock->isInArea = false;
    rocks.erase(it);
}

bool Scoop::Probe(eng::Vector3 dir) {
    // Without a model there are no bounds to cast from, so the move is allowed.
    if (!currentModelRenderer) return true;
    // An open bucket may push into the ground to dig; a shut one is stopped by it.
    const int mask = IsActive() ? terrainLayerMask + vehicleLayerMask : vehicleLayerMask;
    return RaycastFromBounds(currentModelRenderer->bounds(), dir, mask, kProbeIteration, kProbeCorrectRatio,
                             kProbeDistance);
}

// Sideways probes follow the bucket's own right axis, while up and down use the world's.
bool Scoop::CanMoveXLeft() { return Probe(-transform()->right()); }
bool Scoop::CanMoveXRight() { return Probe(transform()->right()); }
bool Scoop::CanMoveYDown() { return Probe(eng::Vector3::down()); }
bool Scoop::CanMoveYUp() { return Probe(eng::Vector3::up()); }

// Only the two arm poses and the turning time are registered here; Awake finds the bucket's parts
// among its children.
ENG_COMPONENT(Scoop) {
    base<HandDefault>();
    field("minimumRotationArmTransform", &Scoop::minimumRotationArmTransform);
    field("maximumRotationArmTransform", &Scoop::maximumRotationArmTransform);
    field("scoopRotateComplateDuration", &Scoop::scoopRotateComplateDuration);
}
