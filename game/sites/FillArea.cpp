/*
 * Consumes clay lumps that fall into the hole and converts each into a short spell of ground
 * raising plus one step on the hole's bar. The trigger relay on a child calls OnRockEnter, which
 * adds to a time budget and moves the deformer's target; Update spends that budget and switches
 * the deformer on or off. Completion is raised from the lump handler, not from Update.
 */
#include "game/sites/FillArea.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "game/feedback/CameraController.h"
#include "game/feedback/HapticManager.h"
#include "game/feedback/SoundBank.h"
#include "game/fx/ParticleManager.h"
#include "game/sites/TriggerTarget.h"
#include "game/terrain/SingleDeformer.h"
#include "game/tools/CollactableRock.h"
#include "game/ui/FillBar.h"

ENG_COMPONENT(FillArea) { field("capacity", &FillArea::capacity); }

namespace {
constexpr float kShrinkScale = 0.1f;
constexpr float kShrinkSeconds = 1.0f;
constexpr float kDestroyDelay = 2.0f;
// The deformer casts from above the lump so the lump itself never hides the ground.
const eng::Vector3 kPointLift{0, 1, 0};
}  // namespace

void FillArea::Start() {
    _triggerTarget = GetComponentInChildren<TriggerTarget>();
    singleDeformer = GetComponent<SingleDeformer>();
    // A handle, not `this`: the relay may outlive the hole.
    eng::Ref<FillArea> self(this);
    if (TriggerTarget* t = _triggerTarget.get())
        t->My_OnEnter = [self](eng::Collider* c) {
            if (FillArea* area = self.get()) area->OnRockEnter(c);
        };
    fillbar = GetComponentInChildren<FillBar>();
    if (FillBar* bar = fillbar.get()) bar->SetupFillBar(static_cast<float>(capacity));
}

void FillArea::Update() {
    SingleDeformer* d = singleDeformer.get();
    // At 0.02 s a frame one lump's 0.05 s keeps the deformer on for three frames (0.05, 0.03,
    // 0.01) and ends at -0.01, which the next lump's time first pays back.
    if (currentTime > 0.0f) {
        if (d) d->canDig = true;
        currentTime -= eng::Time::deltaTime();
    } else if (d) {
        d->canDig = false;
    }
}

void FillArea::OnRockEnter(eng::Collider* other) {
    if (!other) return;
    CollactableRock* rock = other->gameObject()->GetComponentInParent<CollactableRock>();
    // The flag lives on the lump, so several colliders of one lump, or a second entry while it
    // shrinks, count once.
    if (!rock || rock->isDrop) return;
    rock->isDrop = true;

    eng::GameObject* lump = rock->gameObject();
    // The lump may be destroyed by something else before the tween ends, so the callback holds a
    // handle and checks it. Normally it goes about three seconds after falling in: one shrinking,
    // two waiting.
    eng::Ref<eng::GameObject> lumpRef(lump);
    eng::Tween::Scale(lump->transform(), kShrinkScale, kShrinkSeconds).OnComplete([lumpRef] {
        if (eng::GameObject* go = lumpRef.get()) eng::Destroy(go, kDestroyDelay);
    });
    // Time adds up, so ten lumps landing together buy 0.5 s, all of it spent at the last one's
    // landing point.
    currentTime += kRaiseTimePerLump;
    currentRock += 1;
    eng::Vector3 at = lump->transform()->position();
    if (SingleDeformer* d = singleDeformer.get()) d->raycastPoint = at + kPointLift;
    if (FillBar* bar = fillbar.get()) bar->UpdateFillBar(static_cast<float>(currentRock));

    if (ParticleManager* particles = ParticleManager::Instance()) particles->InstantiateParticle("Dust", at, eng::Vector3::up());
    if (CameraController* cameras = CameraController::Instance()) cameras->GenerateImpulse();
    Corvane::Games::Managers::HapticManager::Haptic(Corvane::Games::HapticType::HeavyImpact);
    SoundBank::PlayAt("ClayThud", at);

    // Lumps past the capacity still raise ground and update the bar; the flag only stops a second
    // report.
    if (currentRock >= capacity && !isComplate) {
        isComplate = true;
        OnComplate.Raise();
    }
}
