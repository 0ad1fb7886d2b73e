/*
 * Ties a collider's life to the physics world and answers which body it belongs to and what space
 * it fills. OnEnable adds it to the world, and OnDisable or the destructor removes it. While
 * state_ is set and attached, the answers come from the physics world's data; otherwise they are
 * worked out from the transform hierarchy and shape().
 */
#include "engine/physics/Collider.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/PhysicsWorldImpl.h"

ENG_COMPONENT(eng::Collider) {
    field("isTrigger", &eng::Collider::isTrigger);
    field("friction", &eng::Collider::friction);
    field("bounciness", &eng::Collider::bounciness);
}

namespace eng {
namespace {

/// Local box of a shape description, for colliders not (yet) in the world.
Bounds LocalBounds(const ColliderShape& s) {
    Bounds b;
    switch (s.kind) {
        case ColliderShape::Kind::Box: b = Bounds(s.center, s.size); break;
        case ColliderShape::Kind::Sphere: b = Bounds(s.center, Vector3::one() * (2 * s.radius)); break;
        case ColliderShape::Kind::Capsule: {
            Vector3 size = Vector3::one() * (2 * s.radius);
            // The height includes both caps, so it cannot be less than the diameter: radius 0.5
            // and height 2 along y give 1 x 2 x 1, while height 0.4 gives a cube of side 1.
            if (s.direction >= 0 && s.direction <= 2) size[s.direction] = std::max(s.height, 2 * s.radius);
            b = Bounds(s.center, size);
            break;
        }
        case ColliderShape::Kind::ConvexHull:
            if (!s.points.empty()) {
                b = Bounds(s.points[0], Vector3::zero());
                for (const Vector3& p : s.points) b.Encapsulate(p);
            }
            break;
        case ColliderShape::Kind::Terrain: break;
    }
    return b;
}

}  // namespace

// The derived part is already destroyed here, so nothing reached from this call may use the pure
// virtual shape().
Collider::~Collider() {
    if (state_)
        if (PhysicsWorld* w = PhysicsWorld::CurrentIfExists()) w->RemoveCollider(this);
}

void Collider::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->AddCollider(this);
}

void Collider::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::CurrentIfExists()) w->RemoveCollider(this);
}

Rigidbody* Collider::attachedRigidbody() const {
    if (state_ && !state_->pendingAttach) return state_->owner ? state_->owner->rb : nullptr;
    // Terrain never joins a body, even with a Rigidbody above it.
    if (dynamic_cast<const TerrainCollider*>(this)) return nullptr;
    for (Transform* t = transform(); t; t = t->parent()) {
        Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>();
        // A collider that has state but still waits to be attached skips bodies without state; one
        // without state takes the nearest body.
        if (rb && (rb->state_ || !state_)) return rb;
    }
    return nullptr;
}

Bounds Collider::bounds() const {
    const ColliderState* c = state_;
    if (c && !c->pendingAttach && c->shape) {
        btTransform pose;
        bool placed = true;
        if (c->object) {
            pose = c->object->getWorldTransform();
        } else if (c->owner && !c->owner->dirty) {
            // Bullet places a body by its centre of mass, so the offset is undone before the
            // collider's own pose is applied.
            pose = c->owner->body->getWorldTransform() * c->owner->comOffset.inverse() * c->relToBody;
        } else {
            placed = false;
        }
        if (placed) {
            btVector3 mn, mx;
            c->shape->getAabb(pose, mn, mx);
            Bounds b;
            b.SetMinMax(detail::FromBt(mn), detail::FromBt(mx));
            return b;
        }
    }
    Bounds local = LocalBounds(shape());
    const Matrix4x4& m = transform()->localToWorldMatrix();
    Vector3 mn = local.min(), mx = local.max();
    Bounds out(m.MultiplyPoint3x4(mn), Vector3::zero());
    // The bits of i choose the corner: 5 is binary 101, so max x, min y, max z. All eight are
    // needed because rotation can make any of them the outermost.
    for (int i = 1; i < 8; ++i)
        out.Encapsulate(m.MultiplyPoint3x4({(i & 1) ? mx.x : mn.x, (i & 2) ? mx.y : mn.y, (i & 4) ? mx.z : mn.z}));
    return out;
}

}  // namespace eng
