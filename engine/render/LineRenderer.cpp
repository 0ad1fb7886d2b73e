/*
 * Holds the line's points with bounds-checked access and converts them to world space on request.
 * The component adds itself to the RenderSystem while enabled; no ribbon geometry is built here.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

ENG_COMPONENT(eng::LineRenderer) {
    field("positions", &eng::LineRenderer::positions);
    field("useWorldSpace", &eng::LineRenderer::useWorldSpace);
    field("startWidth", &eng::LineRenderer::startWidth);
    field("endWidth", &eng::LineRenderer::endWidth);
    field("startColor", &eng::LineRenderer::startColor);
    field("endColor", &eng::LineRenderer::endColor);
    field("material", &eng::LineRenderer::material);
}

namespace eng {

void LineRenderer::SetPositionCount(int count) {
    if (count < 0) count = 0;
    // New points repeat the last one: growing two points ending at (1, 0, 0) to four adds two more
    // at (1, 0, 0). When shrinking, `fill` goes unused.
    Vector3 fill = positions.empty() ? Vector3::zero() : positions.back();
    positions.resize(static_cast<size_t>(count), fill);
}

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index < 0 || index >= positionCount()) {
        Log::Error("LineRenderer: point " + std::to_string(index) + " is outside its " + std::to_string(positionCount()) + " points", this);
        return;
    }
    positions[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    // Unlike SetPosition, a bad index is not logged here.
    if (index < 0 || index >= positionCount()) return Vector3::zero();
    return positions[static_cast<size_t>(index)];
}

Vector3 LineRenderer::WorldPosition(int index) const {
    Vector3 p = GetPosition(index);
    // In local space a bad index therefore yields the object's own origin, not the world's.
    return useWorldSpace ? p : transform()->TransformPoint(p);
}

void LineRenderer::OnEnable() { World::Current().GetSystem<RenderSystem>().Add(this); }
void LineRenderer::OnDisable() {
    // Either lookup can give null during shutdown, and then there is nothing to remove from.
    if (World* w = World::CurrentOrNull())
        if (auto* rs = w->FindSystem<RenderSystem>()) rs->Remove(this);
}

}  // namespace eng
