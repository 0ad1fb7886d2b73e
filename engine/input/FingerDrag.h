#pragma once
#include "engine/core/Component.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/data/Reflect.h"

namespace eng {

struct Finger;

/// While enabled, turns its transform about its local axes by the movement of
/// the pointer that is pressing: each local axis turns by
/// horizontalDegreesPerPixel × dx + verticalDegreesPerPixel × dy per frame and
/// is then held inside [minAngles, maxAngles] (degrees in -180..180).
/// The finger that presses longest drives it; a press that began over a UI
/// widget is skipped when ignoreStartedOverGui is set. A transform being
/// eased back by a RevertTransform on the same object is taken over when the
/// finger turns it.
class FingerDrag : public Behaviour {
    ENG_REFLECTED(FingerDrag);

public:
    Vector3 horizontalDegreesPerPixel;                 ///< per local axis, per pixel to the right
    Vector3 verticalDegreesPerPixel;                   ///< per local axis, per pixel upwards
    Vector3 minAngles{-180, -180, -180};               ///< lower limit per local axis
    Vector3 maxAngles{180, 180, 180};                  ///< upper limit per local axis
    bool ignoreStartedOverGui = true;

    void Update() override;

    /// Turns by one movement of `delta` pixels, as a frame of dragging does.
    void ApplyDrag(Vector2 delta);

private:
    const Finger* DrivingFinger() const;
};

}  // namespace eng
