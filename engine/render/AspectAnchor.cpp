#include "engine/render/AspectAnchor.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

ENG_COMPONENT(eng::AspectAnchor) { field("referenceAspect", &eng::AspectAnchor::referenceAspect); }

namespace eng {

float AspectAnchor::PlacedX(float designedX, float z, float fieldOfView, float aspect, float referenceAspect) {
    if (designedX == 0.0f || z <= 0.0f || aspect <= 0.0f) return designedX;
    float halfHeight = z * std::tan(fieldOfView * 0.5f * 3.14159265f / 180.0f);
    // The gap to the nearer side stays what it was at the reference aspect.
    float shift = halfHeight * (aspect - referenceAspect);
    return designedX + (designedX > 0 ? shift : -shift);
}

void AspectAnchor::LateUpdate() {
    Camera* camera = GetComponentInParent<Camera>();
    if (!camera || camera->orthographic || Screen::height() <= 0) return;
    Vector3 p = transform()->localPosition();
    if (!placed_) {
        designedX_ = p.x;
        placed_ = true;
    } else if (p.x != writtenX_) {
        // Moved by someone else since our last write (it was placed for this aspect): take it back to the reference.
        float shift = PlacedX(1.0f, p.z, camera->fieldOfView, camera->aspect(), referenceAspect) - 1.0f;
        designedX_ = p.x > 0 ? p.x - shift : p.x + shift;
    }
    p.x = PlacedX(designedX_, p.z, camera->fieldOfView, camera->aspect(), referenceAspect);
    writtenX_ = p.x;
    transform()->SetLocalPosition(p);
}

}  // namespace eng
