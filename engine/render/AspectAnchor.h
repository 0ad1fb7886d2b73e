#pragma once
#include "engine/core/Component.h"
#include "engine/data/Reflect.h"

namespace eng {

/// Keeps an object that hangs in front of its parent camera (a console of
/// handles, a sign in view) at the same distance from the nearer side of the
/// screen whatever the screen's aspect: it is placed for `referenceAspect`
/// and slides in on narrower screens and out on wider ones, so nothing is
/// cut off at 4:3 and nothing crowds the middle at 21:9. Its depth, height
/// and a position set by others (a left-handed swap) are kept.
class AspectAnchor : public Behaviour {
    ENG_REFLECTED(AspectAnchor);

public:
    float referenceAspect = 16.0f / 9.0f;  ///< the aspect the object's position was chosen for

    void LateUpdate() override;

    /// The local x for `designedX` at depth `z` in front of a camera of vertical field `fieldOfView` degrees.
    static float PlacedX(float designedX, float z, float fieldOfView, float aspect, float referenceAspect);

private:
    bool placed_ = false;
    float designedX_ = 0.0f;
    float writtenX_ = 0.0f;
};

}  // namespace eng
