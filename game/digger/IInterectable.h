#pragma once
#include "engine/core/Vector3.h"

/// What a scene object does when the player presses on it, drags and lets go.
/// Positions and movements are in screen pixels (z = 0).
class IInterectable {
public:
    virtual ~IInterectable() = default;
    /// The pointer went down on the object at `startPoint`.
    virtual void StartHold(eng::Vector3 startPoint) = 0;
    /// The pointer moved by `delta` since the previous frame while held.
    virtual void Dragging(eng::Vector3 delta) = 0;
    /// The pointer was released at `endPoint`.
    virtual void StopHold(eng::Vector3 endPoint) = 0;
};
