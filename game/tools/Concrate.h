#pragma once
#include "engine/core/Ref.h"
#include "game/tools/HandDefault.h"

namespace eng {
class FluidEmitter;
class MeshRenderer;
class SkinnedMeshRenderer;
}  // namespace eng

/// The tool of a concrete stage: a pourer whose emitter releases concrete while
/// it is switched on. While pouring, its chute pulses: three blend shapes take
/// turns, each rising while the one before falls.
class Concrate : public HandDefault {
    ENG_REFLECTED(Concrate);

public:
    void Awake() override;

    eng::Sequence SetActionCoroutine(bool active, eng::Action OnComplate) override;
    bool CanMoveYUp() override;
    bool CanMoveYDown() override;
    bool CanMoveXRight() override;
    bool CanMoveXLeft() override;

    bool animationRunning() const { return isAnimationRunning; }
    eng::SkinnedMeshRenderer* skinnedRenderer() const { return skinnedMeshRenderer.get(); }
    eng::FluidEmitter* fluidEmitter() const { return emitter.get(); }
    float designedSpeed() const { return defaultSpeed; }

private:
    eng::Sequence PulseSequence(float d);
    eng::Sequence BlendStep(int shape, float value, float d);
    void SetWeight(int shape, float value);
    float Weight(int shape) const;
    bool Probe(eng::Vector3 dir);

    eng::Ref<eng::MeshRenderer> targetMeshRenderer;
    eng::Ref<eng::SkinnedMeshRenderer> skinnedMeshRenderer;
    eng::Ref<eng::FluidEmitter> emitter;
    bool isAnimationRunning = false;
    float animationDuration = 0.3f;
    float defaultSpeed = 0.0f;
};
