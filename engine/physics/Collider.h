#pragma once
#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/physics/ColliderShape.h"
#include "engine/data/Reflect.h"

namespace eng {

class Rigidbody;
struct ColliderState;

/// Base of every collider. A collider belongs to the nearest Rigidbody on its
/// object or above it (several colliders make one compound body); without one
/// it is static. The object's layer and the project's collision matrix decide
/// what it touches. Enabled and on an active object, it is in the physics
/// world; disabled or inactive, it leaves it (partners get their exit reports).
///
/// Field edits (trigger flag, sizes, material) take effect on the next physics
/// step or query.
class Collider : public Behaviour {
    ENG_REFLECTED(Collider);

public:
    Collider() = default;
    Collider(const Collider& o) : Behaviour(o), isTrigger(o.isTrigger), friction(o.friction), bounciness(o.bounciness) {}
    ~Collider() override;

    /// A trigger reports overlaps and pushes nothing.
    bool isTrigger = false;
    /// When two touch, friction is the product of theirs; a body made of
    /// several colliders uses its first one's surface.
    float friction = 0.6f;
    /// When two touch, the larger bounciness wins; 0 stops dead, 1 bounces back fully.
    float bounciness = 0.0f;

    /// The body this collider is part of, or null when static.
    Rigidbody* attachedRigidbody() const;
    /// World-space box around the collider as the physics world last placed it
    /// (the transform's pose when it is not in the world yet).
    Bounds bounds() const;
    /// The geometry in the collider's own space (unscaled).
    virtual ColliderShape shape() const = 0;
    /// Whether shape() would equal `s`; colliders with large shapes compare without copying.
    virtual bool ShapeEquals(const ColliderShape& s) const { return shape() == s; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend struct PhysicsWorldImpl;
    ColliderState* state_ = nullptr;  // owned by the physics world while enabled
};

}  // namespace eng
