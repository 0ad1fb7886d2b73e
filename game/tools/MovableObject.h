#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"

#include "engine/physics/Rigidbody.h"
#include "engine/render/Outline.h"

namespace eng {
class GameObject;
}  // namespace eng

/// A carryable object of a magnet or crane stage. Knows whether a tool carries
/// it and whether it sits in a target area; dropped into a free area it places
/// itself there, gliding into the area's target pose.
class MovableObject : public eng::Behaviour {
    ENG_REFLECTED(MovableObject);

public:
    /// Tag every carryable object bears.
    static constexpr const char* kTag = "MovableObject";
    /// Tag of a target area while it accepts an object.
    static constexpr const char* kAreaTag = "MovableObjectReleaseArea";

    /// A tool carries the object.
    bool isPicked = false;
    /// Raised when a tool picks the object up.
    eng::Event<MovableObject*> OnPicked;
    /// Raised when the object has placed itself, with the area's scene object.
    eng::Event<MovableObject*, eng::GameObject*> OnPlaced;

    /// The object sits in a target area. Objects of stages that have not begun
    /// count as placed, so the tools leave them alone.
    bool IsPlaced() const { return isPlaced; }
    void SetIsPlaced(bool value) { isPlaced = value; }

    /// The outline whose colour slot shows what to act on; may be empty.
    eng::Outline* Outline() const { return outline.get(); }
    eng::Rigidbody* Body() const { return rb.get(); }

    /// Raises OnPicked, then marks the object carried.
    void Pick();
    /// Marks the object no longer carried.
    void UnPick();

    void Awake() override;
    void Start() override;
    void OnTriggerEnter(eng::Collider* other) override;
    /// A load let go while already inside an area counts as dropped into it:
    /// the physics world reports no new entry when a carried (kinematic) body
    /// starts to fall where it is.
    void OnTriggerStay(eng::Collider* other) override;

private:
    void PlaceInto(eng::Collider* areaCollider);

    eng::Ref<eng::Outline> outline;
    bool isPlaced = true;
    eng::Ref<eng::Rigidbody> rb;
};
