#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/data/Template.h"
#include "game/tools/HandDefault.h"

class Deformer;
namespace eng {
class MeshRenderer;
class ParticleSystem;
}  // namespace eng

/// The tool of a drilling stage. Switched on, its bit spins up, its dust plume
/// shows and its terrain digger may cut; while cutting it throws dirt and, every
/// half second of digging, spits out a small rock from a pool.
class Drill : public HandDefault {
    ENG_REFLECTED(Drill);

public:
    void Awake() override;
    void Start() override;
    void Update() override;

    eng::Sequence SetActionCoroutine(bool active, eng::Action OnComplate) override;
    bool CanMoveYUp() override;
    bool CanMoveYDown() override;
    bool CanMoveXRight() override;
    bool CanMoveXLeft() override;

    float spinSpeed() const { return currentRotateSpeed; }
    float deformTime() const { return currentDeformTime; }

private:
    void OnDigging();
    void SpawnRock();
    bool Probe(eng::Vector3 dir, int mask, int iteration, float correctRatio, float distance);

    float maxRotateSpeed = 150.0f;
    float startRotateSpeed = 300.0f;
    float accelaration = 20.0f;
    std::vector<eng::Template> rockTemplates;
    float rockSpawnInternal = 0.5f;
    float currentDeformTime = 0.0f;
    eng::Ref<eng::Transform> modelHolder;
    eng::Ref<eng::Transform> targetAnimateModel;
    float currentRotateSpeed = 0.0f;
    eng::Ref<eng::ParticleSystem> dustParticleSystem;
    eng::Ref<eng::ParticleSystem> dirtParticleSystem;
    eng::Ref<eng::MeshRenderer> currentModelRenderer;
    eng::Ref<Deformer> deformer;
};
