/*
 * Runs a spinning bit and lets its terrain digger cut while the tool is active. Creation sets up
 * the rock pools, Start finds the model, effects and digger and subscribes to the digger's events,
 * and Update turns the bit at a speed that depends on the active state. The digger's events drive
 * the dirt effect and a timer that places pooled rocks at the centre of the bit's bounds.
 */
#include "game/tools/Drill.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/ExtensionMethods.h"
#include "game/fx/ObjectPoolingManager.h"
#include "game/terrain/Deformer.h"
#include "game/tools/ToolParts.h"

namespace {

constexpr int kPoolInitial = 250;
constexpr int kPoolMax = 300;
constexpr float kRockScale = 1.5f;

}  // namespace

void Drill::Awake() {
    HandDefault::Awake();
    auto& pools = ObjectPoolingManager::Instance();
    for (const eng::Template& rock : rockTemplates)
        if (rock) pools.CreatePool(rock, kPoolInitial, kPoolMax, false);
}

void Drill::Start() {
    dustParticleSystem = ToolParts::EffectNamed(transform(), "DustRot");
    dirtParticleSystem = ToolParts::EffectNamed(transform(), "DustDirt");
    deformer = GetComponentInChildren<Deformer>(true);
    if (deformer) {
        deformer->OnDeformStart.Add([this] {
            if (dirtParticleSystem) dirtParticleSystem->Play();
        });
        deformer->OnDeformStop.Add([this] {
            if (dirtParticleSystem) dirtParticleSystem->Stop();
        });
        deformer->OnDeform.Add(this, &Drill::OnDigging);
    }
    modelHolder = ExtensionMethods::FindBelow(transform(), "ModelHolder");
    if (modelHolder && modelHolder->childCount() > 0 && modelHolder->GetChild(0)->childCount() > 0) {
        targetAnimateModel = modelHolder->GetChild(0)->GetChild(0);
        currentModelRenderer = targetAnimateModel->gameObject()->GetComponent<eng::MeshRenderer>();
    }
    // Begins with a switch to off, so that dust, digger and active flag agree from the start.
    StartSequence(SetActionCoroutine(false, {}));
}

// MoveTowards works in both directions: with the default fields the bit starts at 300 and settles
// to 150 at 20 per second, taking 7.5 seconds. Switched off, it loses a share dt of its speed each
// frame, so at dt 0.02 a speed of 150 becomes 147.
void Drill::Update() {
    float dt = eng::Time::deltaTime();
    if (IsActive())
        currentRotateSpeed = eng::Mathf::MoveTowards(currentRotateSpeed, maxRotateSpeed, dt * accelaration);
    else
        currentRotateSpeed = eng::Mathf::Lerp(currentRotateSpeed, 0.0f, std::min(dt, 1.0f));
    // Turning about the bit's own axis avoids Euler read-back flips on tilted bits.
    if (targetAnimateModel) targetAnimateModel->Rotate({0, currentRotateSpeed * dt, 0});
}

eng::Sequence Drill::SetActionCoroutine(bool active, eng::Action OnComplate) {
    // Has to read the state before SetIsActive changes it; switching on a drill that already runs
    // keeps its present speed.
    if (active && !IsActive()) currentRotateSpeed = startRotateSpeed;
    ToolParts::ShowEffect(dustParticleSystem.get(), active);
    SetIsActive(active);
    if (deformer) deformer->IsActive = active;
    eng::Log::Info(std::string("Drill ") + (active ? "True" : "False"));
    co_await eng::NextFrame();
    if (OnComplate) OnComplate();
}

void Drill::OnDigging() {
    currentDeformTime += eng::Time::deltaTime();
    // Only digging time counts, and the surplus is dropped. With a limit of 0.5 and steps of 0.2
    // the sum reaches 0.6 on the third call, a rock is due and counting restarts at 0.
    if (currentDeformTime > rockSpawnInternal) {
        SpawnRock();
        currentDeformTime = 0.0f;
    }
}

void Drill::SpawnRock() {
    if (rockTemplates.empty() || !currentModelRenderer) return;
    const eng::Template& rock = rockTemplates[eng::Random::Range(0, static_cast<int>(rockTemplates.size()))];
    auto& pools = ObjectPoolingManager::Instance();
    std::string pool = pools.PoolNameOf(rock);
    if (pool.empty()) return;
    eng::GameObject* original = pools.GetTemplate(pool);
    eng::GameObject* spawned = pools.GetObject(pool);
    if (!spawned || !original) return;  // the pool is at its limit
    spawned->transform()->SetPosition(currentModelRenderer->bounds().center);
    // Scales from the template, not from the spawned object: a reused rock may already carry the
    // factor, and 1.5 applied twice would give 2.25.
    spawned->transform()->SetLocalScale(original->transform()->localScale() * kRockScale);
    spawned->SetActive(true);
}

bool Drill::Probe(eng::Vector3 dir, int mask, int iteration, float correctRatio, float distance) {
    // Without a renderer there is no box to probe from, so the move counts as free.
    if (!currentModelRenderer) return true;
    return RaycastFromBounds(currentModelRenderer->bounds(), dir, mask, iteration, correctRatio, distance);
}

bool Drill::CanMoveXLeft() {
    // A running bit may cut sideways through terrain and rock, so only vehicles block it. The
    // second ring starts at 0.65 of the half extents and reaches 0.9 * 0.6 = 0.54 of the half
    // width.
    if (IsActive()) return Probe(-transform()->right(), vehicleLayerMask, 2, 0.65f, 0.6f);
    return Probe(-transform()->right(), terrainLayerMask | rockLayerMask | vehicleLayerMask, 1, 1, 1);
}

bool Drill::CanMoveXRight() {
    if (IsActive()) return Probe(transform()->right(), vehicleLayerMask, 2, 0.65f, 0.6f);
    return Probe(transform()->right(), terrainLayerMask | rockLayerMask | vehicleLayerMask, 1, 1, 1);
}

bool Drill::CanMoveYDown() { return Probe(eng::Vector3::down(), terrainLayerMask | vehicleLayerMask, 1, 1, 1); }
bool Drill::CanMoveYUp() { return Probe(eng::Vector3::up(), terrainLayerMask | vehicleLayerMask, 1, 1, 1); }

ENG_COMPONENT(Drill) {
    base<HandDefault>();
    field("maxRotateSpeed", &Drill::maxRotateSpeed);
    field("startRotateSpeed", &Drill::startRotateSpeed);
    field("accelaration", &Drill::accelaration);
    field("rockTemplates", &Drill::rockTemplates);
    field("rockSpawnInternal", &Drill::rockSpawnInternal);
}
