/*
 * Converts points between world, viewport and screen space for one camera, and keeps that camera
 * registered with the render system while it is enabled. Screen points pass through viewport space
 * in both directions, which is where the camera's rect is applied. The way into the view uses the
 * view and projection matrices, while the way back is worked out directly from the field of view
 * or the orthographic size. The z of a converted point stays the depth in metres in front of the
 * camera.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"

ENG_ENUM(eng::CameraClearFlags) {
    value("Skybox", eng::CameraClearFlags::Skybox);
    value("SolidColor", eng::CameraClearFlags::SolidColor);
    value("Depth", eng::CameraClearFlags::Depth);
    value("Nothing", eng::CameraClearFlags::Nothing);
}

ENG_COMPONENT(eng::Camera) {
    field("fieldOfView", &eng::Camera::fieldOfView);
    field("nearClipPlane", &eng::Camera::nearClipPlane);
    field("farClipPlane", &eng::Camera::farClipPlane);
    field("depth", &eng::Camera::depth);
    field("clearFlags", &eng::Camera::clearFlags);
    field("backgroundColor", &eng::Camera::backgroundColor);
    field("orthographic", &eng::Camera::orthographic);
    field("orthographicSize", &eng::Camera::orthographicSize);
    field("rect", &eng::Camera::rect);
    field("cullingMask", &eng::Camera::cullingMask);
}

namespace eng {

Camera* Camera::main() {
    World* w = World::CurrentOrNull();
    auto* rs = w ? w->FindSystem<RenderSystem>() : nullptr;
    if (!rs) return nullptr;
    // The first tagged camera in the render system's own order wins; depth plays no part here.
    for (Camera* c : rs->cameras())
        if (c->gameObject()->CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    World* w = World::CurrentOrNull();
    auto* rs = w ? w->FindSystem<RenderSystem>() : nullptr;
    if (!rs) return {};
    // Sorts a copy, so the render system's list keeps its order; cameras of equal depth stay in
    // the order they had there.
    std::vector<Camera*> out = rs->cameras();
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return out;
}

// At least one pixel, so aspect() and ScreenToViewport do not divide by zero when the window or
// the rect has no size.
int Camera::pixelWidth() const { return std::max(1, static_cast<int>(std::lround(Screen::width() * Mathf::Clamp01(rect.z)))); }
int Camera::pixelHeight() const { return std::max(1, static_cast<int>(std::lround(Screen::height() * Mathf::Clamp01(rect.w)))); }
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

Matrix4x4 Camera::projectionMatrix() const {
    // Near stays above zero and far beyond near, because the projection divides by their
    // difference: near 0.3 with far 0.1 gives a far plane of 0.3003.
    float n = std::max(1e-4f, nearClipPlane);
    float f = std::max(n * 1.001f, farClipPlane);
    if (orthographic) {
        float h = std::max(1e-4f, orthographicSize), w = h * aspect();
        return Matrix4x4::Ortho(-w, w, -h, h, n, f);
    }
    return Matrix4x4::Perspective(Mathf::Clamp(fieldOfView, 1e-3f, 179.0f), aspect(), n, f);
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    // Scale is left out: a scaled camera object must not distort the view.
    Transform* t = transform();
    return Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one()).inverse();
}

Vector3 Camera::ScreenToViewport(Vector3 s) const {
    float x0 = rect.x * Screen::width(), y0 = rect.y * Screen::height();
    return {(s.x - x0) / pixelWidth(), (s.y - y0) / pixelHeight(), s.z};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(world);
    Vector4 clip = projectionMatrix() * Vector4(view, 1.0f);
    float w = std::fabs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    return {(clip.x / w) * 0.5f + 0.5f, (clip.y / w) * 0.5f + 0.5f, view.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 v = WorldToViewportPoint(world);
    return {rect.x * Screen::width() + v.x * pixelWidth(), rect.y * Screen::height() + v.y * pixelHeight(), v.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 vp) const {
    // Point on the plane `vp.z` metres in front of the camera.
    Vector3 local;
    if (orthographic) {
        float h = orthographicSize, w = h * aspect();
        local = {(vp.x * 2 - 1) * w, (vp.y * 2 - 1) * h, vp.z};
    } else {
        // Half the view height at one metre. With a field of 90 degrees it is 1, so viewport y = 1
        // at depth 2 lies 2 m above the axis.
        float t = std::tan(Mathf::Clamp(fieldOfView, 1e-3f, 179.0f) * Mathf::Deg2Rad * 0.5f);
        local = {(vp.x * 2 - 1) * t * aspect() * vp.z, (vp.y * 2 - 1) * t * vp.z, vp.z};
    }
    Transform* tr = transform();
    return tr->position() + tr->rotation() * local;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewport(screen)); }

Ray Camera::ViewportPointToRay(Vector3 vp) const {
    float n = std::max(1e-4f, nearClipPlane);
    Vector3 nearPoint = ViewportToWorldPoint({vp.x, vp.y, n});
    if (orthographic) return Ray(nearPoint, transform()->forward());
    // A second point one metre deeper at the same viewport position gives the direction, which
    // leans outwards towards the edges of the picture.
    Vector3 farPoint = ViewportToWorldPoint({vp.x, vp.y, n + 1.0f});
    return Ray(nearPoint, farPoint - nearPoint);
}

Ray Camera::ScreenPointToRay(Vector3 screen) const { return ViewportPointToRay(ScreenToViewport(screen)); }

void Camera::OnEnable() { World::Current().GetSystem<RenderSystem>().Add(this); }
void Camera::OnDisable() {
    // The world or its render system may already be gone when a camera is disabled, so both are
    // looked up in the forms that can return null.
    if (World* w = World::CurrentOrNull())
        if (auto* rs = w->FindSystem<RenderSystem>()) rs->Remove(this);
}

}  // namespace eng
