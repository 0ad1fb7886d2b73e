#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/data/Reflect.h"

namespace eng {
class Collider;
class ShatterComponent;
class ShatterScheduler;
}  // namespace eng

/// A contact point kept past its report: where, and the receiving side's collider.
struct ShatterContact {
    eng::Vector3 point;
    eng::Vector3 normal;
    eng::Ref<eng::Collider> thisCollider;
};

/// On a breakable rock: turns a shatter request into a shatter of the rock at
/// the contact point, at once or through a scheduler. Requests in the first
/// `cooldownTime` seconds after this component started counting are ignored,
/// so a fresh piece that is worn through at once does not break again.
class ShatterOnCollision : public eng::Behaviour {
    ENG_REFLECTED(ShatterOnCollision);

public:
    ShatterOnCollision() = default;
    /// Copies the designer-set fields; a copy counts its own time from zero.
    ShatterOnCollision(const ShatterOnCollision& o);

    void Awake() override;
    void Update() override;

    /// Breaks the rock of the contact's own collider at the contact's point.
    void Shatter(const ShatterContact& contact);

    float TimeSinceInstantiated() const { return timeSinceInstantiated; }

private:
    eng::Ref<eng::ShatterScheduler> scheduler;
    float cooldownTime = 0.5f;
    eng::Ref<eng::ShatterComponent> shatter;
    float timeSinceInstantiated = 0.0f;
};
