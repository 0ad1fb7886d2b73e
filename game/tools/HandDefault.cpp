/*
 * Supplies the neutral behaviour that tools override: moves are free, preparation and reset do
 * nothing, and a switch just calls back a frame later. It also resolves the layer masks shared by
 * all tools and offers the ray probe with which derived tools answer the movement questions. The
 * masks are zero until the first Awake, so an override has to call this one before it probes.
 */
#include "game/tools/HandDefault.h"

#include <cmath>

#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"

int HandDefault::terrainLayerMask = 0;
int HandDefault::rockLayerMask = 0;
int HandDefault::vehicleLayerMask = 0;

ENG_COMPONENT(HandDefault) {}

namespace {

// Directions arrive computed (transform axes, negations), so compare with a
// tolerance instead of bit for bit.
bool SameDirection(eng::Vector3 a, eng::Vector3 b) { return (a - b).sqrMagnitude() < 1e-9f; }

}  // namespace

void HandDefault::Awake() {
    terrainLayerMask = eng::Layers::GetMask({"Terrain"});
    rockLayerMask = eng::Layers::GetMask({"Rock"});
    vehicleLayerMask = eng::Layers::GetMask({"Vehicle"});
}

eng::Vector3 HandDefault::GetMainShaftLocalAngle() { return {0.0f, 0.0f, -70.0f}; }

bool HandDefault::IsActive() const { return isActive; }

void HandDefault::SetIsActive(bool value) { isActive = value; }

eng::Sequence HandDefault::SetActionCoroutine(bool /*active*/, eng::Action OnComplate) {
    co_await eng::NextFrame();
    // The callback may be empty, as when a tool switches itself off in Start.
    if (OnComplate) OnComplate();
}

bool HandDefault::CanMoveYUp() { return true; }
bool HandDefault::CanMoveYDown() { return true; }
bool HandDefault::CanMoveXRight() { return true; }
bool HandDefault::CanMoveXLeft() { return true; }
void HandDefault::PrepareToChange() {}
void HandDefault::Reset() {}

// Rays start inside the box, at or around its centre, and the first is as long as the half extent
// along dir, so it ends at the box's face. The vectors a and b span the plane across dir. Each
// further ring is cast only if iteration asks for it and nothing was hit before.
bool HandDefault::RaycastFromBounds(eng::Bounds bounds, eng::Vector3 dir, int layerMask, int iteration,
                                    float correctRatio, float distance) {
    const eng::Vector3 c = bounds.center;
    const eng::Vector3 h = bounds.extents;
    eng::Vector3 a, b;
    float length = 1.0f;
    if (SameDirection(dir, eng::Vector3::up()) || SameDirection(dir, eng::Vector3::down())) {
        length = h.y;
        a = {h.x, 0.0f, 0.0f};
        b = {0.0f, 0.0f, h.z};
    }
    const eng::Vector3 right = transform()->right();
    if (SameDirection(dir, right) || SameDirection(dir, -right)) {
        length = h.x;
        a = {0.0f, h.y, 0.0f};
        b = {0.0f, 0.0f, h.z};
    }

    if (iteration < 1) return true;
    if (CastRay(c, dir, length, layerMask)) return false;

    if (iteration < 2) return true;
    const float k = 0.9f * distance;
    const float r = correctRatio;
    // The factor is applied once per ring: with a half extent of 2 and distance 1 the rays measure
    // 2, then 1.8, then 1.62. The centre ray ignores both distance and correctRatio.
    length *= k;
    const eng::Vector3 cross[4] = {c + a * r, c - a * r, c + b * r, c - b * r};
    for (const eng::Vector3& origin : cross)
        if (CastRay(origin, dir, length, layerMask)) return false;

    if (iteration < 3) return true;
    length *= k;
    const eng::Vector3 corners[4] = {c + (a + b) * r, c - (a + b) * r, c + (b - a) * r, c + (a - b) * r};
    for (const eng::Vector3& origin : corners)
        if (CastRay(origin, dir, length, layerMask)) return false;
    return true;
}

bool HandDefault::CastRay(eng::Vector3 origin, eng::Vector3 dir, float length, int layerMask) const {
    // A ring of length zero (distance 0) reaches nothing.
    if (!(length > 0.0f)) return false;
    return eng::Physics::Raycast(origin, dir, length, layerMask);
}
