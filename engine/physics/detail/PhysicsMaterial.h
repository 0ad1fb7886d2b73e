#pragma once
// Private to engine/physics: the surface values a collider last gave Bullet.

namespace eng {

/// Surface of a collider. When two touch, friction is the product of theirs
/// and bounciness the larger one.
struct PhysicsMaterial {
    float friction = 0.6f;
    float bounciness = 0.0f;
    bool operator==(const PhysicsMaterial&) const = default;
};

}  // namespace eng
