#pragma once
#include "engine/core/Component.h"
#include "engine/data/Reflect.h"

/// A kill volume: whatever enters its trigger or collides with it is
/// deactivated, not destroyed, so pooled objects go back to their pool.
class DestroyTriggerOrCollision : public eng::Behaviour {
    ENG_REFLECTED(DestroyTriggerOrCollision);

public:
    void OnTriggerEnter(eng::Collider* other) override;
    void OnCollisionEnter(const eng::Collision& collision) override;
};
