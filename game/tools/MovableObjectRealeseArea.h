#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflect.h"

#include "engine/render/Outline.h"

/// A target area of a magnet or crane stage: its trigger volume (on the same
/// object) takes one object, which glides into the pose of the area's first child.
class MovableObjectRealeseArea : public eng::Behaviour {
    ENG_REFLECTED(MovableObjectRealeseArea);

public:
    void Awake() override;

    /// The area's outline: the first on its object or its active descendants; may be empty.
    eng::Outline* outline() const { return outline_.get(); }
    void SetOutline(eng::Outline* value);
    /// The pose a placed object takes, as local position and rotation under the area; null without children.
    eng::Transform* GetTargetTransform() const { return movableObjectTargetTransform.get(); }

private:
    eng::Ref<eng::Outline> outline_;
    eng::Ref<eng::Transform> movableObjectTargetTransform;
};
