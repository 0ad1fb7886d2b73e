/*
 * Converts between canvas units, screen pixels and world positions for both render modes.
 * Screen-space canvases need just the scale factor; world-space ones go through the transform, the
 * pivot and the UI system's camera helpers. An enabled canvas is registered with the UISystem and
 * leaves it when disabled.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

ENG_ENUM(eng::RenderMode) {
    value("ScreenSpaceOverlay", eng::RenderMode::ScreenSpaceOverlay);
    value("WorldSpace", eng::RenderMode::WorldSpace);
}

ENG_ENUM(eng::CanvasScaleMode) {
    value("ConstantPixelSize", eng::CanvasScaleMode::ConstantPixelSize);
    value("ScaleWithScreenSize", eng::CanvasScaleMode::ScaleWithScreenSize);
}

ENG_COMPONENT(eng::Canvas) {
    field("renderMode", &eng::Canvas::renderMode);
    field("sortingOrder", &eng::Canvas::sortingOrder);
    field("scaleMode", &eng::Canvas::scaleMode);
    field("scaleFactor", &eng::Canvas::scaleFactor);
    field("referenceResolution", &eng::Canvas::referenceResolution);
    field("matchWidthOrHeight", &eng::Canvas::matchWidthOrHeight);
}

namespace eng {

float Canvas::scale() const {
    if (renderMode == RenderMode::WorldSpace) return 1.0f;
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    Vector2 screen = Input::screenSize();
    // Written as a negation so that NaN sizes also fall back to 1.
    if (!(referenceResolution.x > 0 && referenceResolution.y > 0)) return 1.0f;
    float match = Mathf::Clamp01(matchWidthOrHeight);
    float logW = std::log2(screen.x / referenceResolution.x);
    float logH = std::log2(screen.y / referenceResolution.y);
    // Blending logarithms makes doubling and halving cancel out. A 2160 x 1920 screen against 1080
    // x 1920 gives logs 1 and 0, so a match of 0.5 yields 2^0.5, about 1.41.
    return std::exp2(logW + (logH - logW) * match);
}

Vector2 Canvas::size() const {
    if (renderMode == RenderMode::WorldSpace) {
        auto* rt = GetComponent<RectTransform>();
        return rt ? rt->sizeDelta : Vector2{100, 100};
    }
    return Input::screenSize() / scale();
}

Vector3 Canvas::CanvasToWorld(Vector2 p) const {
    if (renderMode != RenderMode::WorldSpace) return {p.x * scale(), p.y * scale(), 0};
    auto* rt = GetComponent<RectTransform>();
    Vector2 pivot = rt ? rt->pivot : Vector2{0.5f, 0.5f};
    Vector2 sz = size();
    // Canvas points start at the bottom left, but the transform sits at the pivot. With a centred
    // pivot and size 100 x 100, point (0, 0) is local (-50, -50).
    return transform()->TransformPoint({p.x - pivot.x * sz.x, p.y - pivot.y * sz.y, 0});
}

bool Canvas::CanvasToScreen(Vector2 p, Vector2& out) const {
    if (renderMode != RenderMode::WorldSpace) {
        out = p * scale();
        return true;
    }
    UISystem* ui = UISystem::Find();
    return ui && ui->WorldToScreen(CanvasToWorld(p), out);
}

bool Canvas::ScreenToCanvas(Vector2 screen, Vector2& out) const {
    if (renderMode != RenderMode::WorldSpace) {
        out = screen / scale();
        return true;
    }
    UISystem* ui = UISystem::Find();
    Ray ray;
    if (!ui || !ui->ScreenRay(screen, ray)) return false;
    // Meet the ray with the canvas plane, then read the point in canvas units.
    Transform* t = transform();
    Vector3 normal = t->forward();
    float facing = Vector3::Dot(ray.direction, normal);
    // A ray almost parallel to the plane has no usable meeting point, and the division below would
    // blow up.
    if (std::fabs(facing) < 1e-6f) return false;
    float distance = Vector3::Dot(t->position() - ray.origin, normal) / facing;
    // The plane lies behind the ray's origin.
    if (distance < 0) return false;
    Vector3 local = t->InverseTransformPoint(ray.GetPoint(distance));
    auto* rt = GetComponent<RectTransform>();
    Vector2 pivot = rt ? rt->pivot : Vector2{0.5f, 0.5f};
    Vector2 sz = size();
    // Undoes the pivot shift of CanvasToWorld. The result is not limited to the canvas rectangle,
    // so callers must test the bounds themselves.
    out = {local.x + pivot.x * sz.x, local.y + pivot.y * sz.y};
    return true;
}

void Canvas::OnEnable() { World::Current().GetSystem<UISystem>().AddCanvas(this); }

void Canvas::OnDisable() {
    // Find may return null, in which case there is no registration to remove.
    if (UISystem* ui = UISystem::Find()) ui->RemoveCanvas(this);
}

}  // namespace eng
