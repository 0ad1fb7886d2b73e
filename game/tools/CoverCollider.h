#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"

namespace eng {
class Collider;
}

/// The bucket's lid: solid colliders that hold the load in while it is shut.
class CoverCollider : public eng::Behaviour {
    ENG_REFLECTED(CoverCollider);

public:
    /// Collects the lid's colliders and switches them off.
    void Awake() override;
    /// Switches every lid collider on or off.
    void SetActive(bool active);

    const std::vector<eng::Ref<eng::Collider>>& Colliders() const { return colliders; }

private:
    std::vector<eng::Ref<eng::Collider>> colliders;
};
