/*
 * Shakes a bit up and down and enables its digger and colliders while the tool is active. Start
 * finds the parts and records the bit's rest position; each switch then stops a shake in progress,
 * puts the bit back and starts a new shake if it is turned on. The dirt effect and the rock timer
 * are not tied to the switch: they are public steps for a caller to drive while the bit cuts.
 */
#include "game/tools/Hilti.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/ExtensionMethods.h"
#include "game/terrain/Deformer.h"
#include "game/tools/ToolParts.h"

namespace {

constexpr float kRockScale = 1.5f;

}  // namespace

void Hilti::Awake() {
    HandDefault::Awake();
    // The colliders begin disabled and are kept in a list, so that each switch of the action can
    // set them without another search.
    for (eng::Collider* c : GetComponentsInChildren<eng::Collider>()) {
        colliders.emplace_back(c);
        c->SetEnabled(false);
    }
}

void Hilti::Start() {
    dustParticleSystem = ToolParts::EffectNamed(transform(), "DustRot");
    dirtParticleSystem = ToolParts::EffectNamed(transform(), "DustDirt");
    modelHolder = ExtensionMethods::FindBelow(transform(), "ModelHolder");
    if (modelHolder && modelHolder->childCount() > 0 && modelHolder->GetChild(0)->childCount() > 0) {
        targetAnimateModel = modelHolder->GetChild(0)->GetChild(0);
        currentModelRenderer = targetAnimateModel->gameObject()->GetComponent<eng::MeshRenderer>();
    }
    deformer = GetComponentInChildren<Deformer>(true);
    StartSequence(SetActionCoroutine(false, {}));
    // Both the shake and its undoing refer to this position, so it must be taken while the bit is
    // at rest.
    if (targetAnimateModel) startPos = targetAnimateModel->localPosition();
}

eng::Vector3 Hilti::GetMainShaftLocalAngle() { return {0.0f, 0.0f, -50.0f}; }

eng::Sequence Hilti::SetActionCoroutine(bool active, eng::Action OnComplate) {
    ToolParts::ShowEffect(dustParticleSystem.get(), active);
    // Stopping first keeps two shakes from moving the bit at once, also when the tool is switched
    // on twice in a row. The shake can end at any height, hence the return to the rest position.
    if (shakeCor) {
        StopSequence(shakeCor);
        if (targetAnimateModel) targetAnimateModel->SetLocalPosition(startPos);
    }
    if (active) shakeCor = StartSequence(Vibrate(hiltiSpeed, hiltiAmount));
    if (deformer) deformer->IsActive = active;
    SetIsActive(active);
    for (const auto& c : colliders)
        if (c) c->SetEnabled(active);
    eng::Log::Info(std::string("Hilti ") + (active ? "True" : "False"));
    co_await eng::NextFrame();
    if (OnComplate) OnComplate();
}

// Has no end of its own and runs until its sequence is stopped. The height is computed from
// startPos rather than from the last position, so errors do not add up and the bit stays within
// amount of its rest height; x and z are left alone.
eng::Sequence Hilti::Vibrate(float speed, float amount) {
    for (;;) {
        if (targetAnimateModel) {
            eng::Vector3 p = targetAnimateModel->localPosition();
            p.y = startPos.y + std::sin(eng::Time::time() * speed) * amount;
            targetAnimateModel->SetLocalPosition(p);
        }
        co_await eng::NextFrame();
    }
}

// Touches the two effects only; the active state, the shake and the rock timer stay as they are.
void Hilti::Reset() {
    SetDirtParticle(false);
    ToolParts::ShowEffect(dustParticleSystem.get(), false);
}

void Hilti::SetDirtParticle(bool play) {
    if (!dirtParticleSystem) return;
    if (play) dirtParticleSystem->Play();
    else dirtParticleSystem->Stop();
}

void Hilti::SpawnRockWithTimer() {
    // Adds a whole frame's time per call, so it keeps real time only when called once per frame.
    currentDeformTime += eng::Time::deltaTime();
    if (currentDeformTime > rockSpawnInternal) {
        SpawnRock();
        currentDeformTime = 0.0f;
    }
}

void Hilti::SpawnRock() {
    if (rockTemplates.empty() || !currentModelRenderer) return;
    const eng::Template& rock = rockTemplates[eng::Random::Range(0, static_cast<int>(rockTemplates.size()))];
    // Not pooled: each debris rock is a new object that stays where it lands.
    eng::GameObject* spawned = rock.Instantiate();
    if (!spawned) return;
    spawned->transform()->SetPosition(currentModelRenderer->bounds().center);
    // The new object still has its template's scale, so the factor is applied just once.
    spawned->transform()->SetLocalScale(spawned->transform()->localScale() * kRockScale);
    spawned->SetActive(true);
}

// Uses the centre ray alone, which reaches as far as the box's face; with no renderer the move is
// free.
bool Hilti::Probe(eng::Vector3 dir, int mask) {
    if (!currentModelRenderer) return true;
    return RaycastFromBounds(currentModelRenderer->bounds(), dir, mask, 1, 1, 1);
}

// Rocks are left out of the sideways masks, so they stop the bit only on its way down.
bool Hilti::CanMoveXLeft() { return Probe(-transform()->right(), terrainLayerMask | vehicleLayerMask); }
bool Hilti::CanMoveXRight() { return Probe(transform()->right(), terrainLayerMask | vehicleLayerMask); }
// The bit comes to rest on a rock rather than sinking through it: a bit that
// passes right through a rock loses its contact, and the wear with it.
bool Hilti::CanMoveYDown() { return Probe(eng::Vector3::down(), terrainLayerMask | rockLayerMask | vehicleLayerMask); }
bool Hilti::CanMoveYUp() { return Probe(eng::Vector3::up(), terrainLayerMask | vehicleLayerMask); }

ENG_COMPONENT(Hilti) {
    base<HandDefault>();
    field("rockTemplates", &Hilti::rockTemplates);
    field("rockSpawnInternal", &Hilti::rockSpawnInternal);
    field("hiltiSpeed", &Hilti::hiltiSpeed);
    field("hiltiAmount", &Hilti::hiltiAmount);
}
