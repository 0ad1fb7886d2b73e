#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/Singleton.h"

/// Shows an arrow at the left or right edge of the view while the player's
/// current target is out of sight, so the player knows which way to turn.
/// The arrows are scene objects at the view's edges (children of the main
/// camera), so their distance to the target tells the side.
class ArrowIndicator : public Singleton<ArrowIndicator> {
    ENG_REFLECTED(ArrowIndicator);

public:
    /// Arrows show only while set.
    bool IsActive = false;

    /// Points the arrows at this marker from now on.
    void SetIndicators(eng::MeshRenderer* targetMeshRenderer);
    /// Forgets the target, hides both arrows and clears IsActive.
    void RealeseIndicators();

    void Awake() override;
    void Update() override;

private:
    static void Show(const eng::Ref<eng::Transform>& arrow, bool visible);

    eng::Ref<eng::Transform> rightArrow;
    eng::Ref<eng::Transform> leftArrow;
    eng::Ref<eng::MeshRenderer> targetArrowRenderer;
    eng::Ref<eng::Camera> mainCam;
};
