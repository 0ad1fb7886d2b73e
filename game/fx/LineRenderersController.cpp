/*
 * Start and FixedUpdate share Stretch, which copies the world positions of two transforms into
 * points 0 and 1 of each line; only the call from Start also switches the line to world space.
 */
#include "game/fx/LineRenderersController.h"

ENG_RECORD(LineRendererSample) {
    field("lineRenderer", &LineRendererSample::lineRenderer);
    field("startTransform", &LineRendererSample::startTransform);
    field("endTransform", &LineRendererSample::endTransform);
}

ENG_COMPONENT(LineRenderersController) { field("lineRenderers", &LineRenderersController::lineRenderers); }

void LineRenderersController::Start() { Stretch(true); }

void LineRenderersController::FixedUpdate() { Stretch(false); }

void LineRenderersController::Stretch(bool toWorldSpace) {
    for (LineRendererSample& s : lineRenderers) {
        // A sample with a part missing is skipped; the others still follow.
        if (!s.lineRenderer || !s.startTransform || !s.endTransform) continue;
        if (toWorldSpace) s.lineRenderer->useWorldSpace = true;
        // Points 0 and 1 must exist before they are set; a line with more points keeps its count.
        if (s.lineRenderer->positionCount() < 2) s.lineRenderer->SetPositionCount(2);
        s.lineRenderer->SetPosition(0, s.startTransform->position());
        s.lineRenderer->SetPosition(1, s.endTransform->position());
    }
}
