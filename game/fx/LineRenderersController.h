#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflect.h"
#include "engine/render/LineRenderer.h"

/// One line and the two objects its ends follow.
struct LineRendererSample {
    eng::Ref<eng::LineRenderer> lineRenderer;
    eng::Ref<eng::Transform> startTransform;
    eng::Ref<eng::Transform> endTransform;
};

/// Keeps two-point lines (hoses, cables) stretched between pairs of objects,
/// set again on every physics step.
class LineRenderersController : public eng::Behaviour {
    ENG_REFLECTED(LineRenderersController);

public:
    std::vector<LineRendererSample> lineRenderers;

    void Start() override;
    void FixedUpdate() override;

private:
    void Stretch(bool toWorldSpace);
};
