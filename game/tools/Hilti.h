#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/data/Template.h"
#include "game/tools/HandDefault.h"

class Deformer;
namespace eng {
class Collider;
class MeshRenderer;
class ParticleSystem;
}  // namespace eng

/// The jackhammer of a rock-breaking stage. Switched on, its bit vibrates,
/// its dust plume shows, its colliders come on (so only a running hammer
/// touches rocks) and its terrain digger may cut. The rocks it touches call
/// back for the dirt spray and the debris they throw.
class Hilti : public HandDefault {
    ENG_REFLECTED(Hilti);

public:
    void Awake() override;
    void Start() override;

    eng::Vector3 GetMainShaftLocalAngle() override;
    eng::Sequence SetActionCoroutine(bool active, eng::Action OnComplate) override;
    bool CanMoveYUp() override;
    bool CanMoveYDown() override;
    bool CanMoveXRight() override;
    bool CanMoveXLeft() override;
    /// Stops the dirt spray and the dust.
    void Reset() override;

    /// Counts hammering time and throws a debris rock every `rockSpawnInternal` seconds of it.
    void SpawnRockWithTimer();
    /// Plays or stops the dirt spray.
    void SetDirtParticle(bool play);

    float deformTime() const { return currentDeformTime; }
    eng::Transform* bit() const { return targetAnimateModel.get(); }
    eng::Vector3 restPosition() const { return startPos; }
    const std::vector<eng::Ref<eng::Collider>>& toolColliders() const { return colliders; }

private:
    eng::Sequence Vibrate(float speed, float amount);
    void SpawnRock();
    bool Probe(eng::Vector3 dir, int mask);

    std::vector<eng::Template> rockTemplates;
    float rockSpawnInternal = 0.5f;
    float hiltiSpeed = 20.0f;
    float hiltiAmount = 0.004f;
    float currentDeformTime = 0.0f;
    eng::Ref<eng::Transform> modelHolder;
    eng::Ref<eng::Transform> targetAnimateModel;
    eng::Vector3 startPos;
    eng::Ref<eng::ParticleSystem> dustParticleSystem;
    eng::Ref<eng::ParticleSystem> dirtParticleSystem;
    eng::Ref<eng::MeshRenderer> currentModelRenderer;
    eng::SequenceId shakeCor;
    eng::Ref<Deformer> deformer;
    std::vector<eng::Ref<eng::Collider>> colliders;
};
