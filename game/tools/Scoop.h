#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "game/terrain/Deformer.h"
#include "game/tools/CollactableRock.h"
#include "game/tools/CollectedClay.h"
#include "game/tools/CoverCollider.h"
#include "game/tools/CoverTrigger.h"
#include "game/tools/HandDefault.h"

namespace eng {
class MeshRenderer;
class ParticleSystem;
class Transform;
}  // namespace eng

/// The bucket of the scooping stages. Open, it digs and its visible load
/// grows; switched on, it curls shut over a second and closes a lid of
/// colliders over the load; switched off, the lid opens and it uncurls, so its
/// contents fall out. It publishes its carrying state through `handIsActive`
/// and `OnHandCompletedSwitch` for the pit and the drop zone.
class Scoop : public HandDefault {
    ENG_REFLECTED(Scoop);

public:
    void Awake() override;

    eng::Vector3 GetMainShaftLocalAngle() override;
    /// Shuts (`active`) or opens the bucket; see the posture timeline in the .cpp.
    eng::Sequence SetActionCoroutine(bool active, eng::Action OnComplate) override;
    bool CanMoveYUp() override;
    bool CanMoveYDown() override;
    bool CanMoveXRight() override;
    bool CanMoveXLeft() override;
    /// Closes the mouth for the tool change.
    void PrepareToChange() override;
    /// Opens the mouth to lumps again and opens the bucket, for a new stage.
    void Reset() override;

    /// The load is at its top level.
    bool IsHandFull() const { return collectedClayAmount >= 1.0f; }
    CollectedClay* GetCollectedClay() const { return collectedClay.get(); }
    /// Empties the visible load and lets the bucket dig again.
    void ResetColledtedClay();

    /// Puts the bucket at posture `value` (0 open, 1 shut) between the two references.
    void SetPosture(float value);
    float posture() const { return currentRotValue; }
    float clayAmount() const { return collectedClayAmount; }
    const std::vector<eng::Ref<CollactableRock>>& Rocks() const { return rocks; }
    Deformer* GetDeformer() const { return deformer.get(); }
    CoverCollider* Lid() const { return coverCollider.get(); }
    CoverTrigger* Mouth() const { return cover.get(); }

    void OnTriggerEnter(eng::Collider* other) override;
    void OnTriggerExit(eng::Collider* other) override;

private:
    void CollectClay();
    bool Probe(eng::Vector3 dir);

    eng::Ref<eng::Transform> minimumRotationArmTransform;
    eng::Ref<eng::Transform> maximumRotationArmTransform;
    float scoopRotateComplateDuration = 1.0f;
    eng::Ref<eng::ParticleSystem> dustParticleSystem;
    eng::Ref<Deformer> deformer;
    eng::Ref<CollectedClay> collectedClay;
    eng::Ref<eng::MeshRenderer> currentModelRenderer;
    std::vector<eng::Ref<CollactableRock>> rocks;
    eng::Ref<CoverTrigger> cover;
    eng::Ref<CoverCollider> coverCollider;
    float collectedClayAmount = 0.0f;
    float currentRotValue = 0.0f;
};
