/*
 * Implements the carrying steps and movement checks that lifting tools build on. A subclass finds
 * its anchor once, makes an object current, then hangs it, and later drops it. isHoldingObject
 * ties the two halves together: while it is set, the movement probes measure the load's collider
 * instead of the tool's model and follow the subclass's carrying rule. The current object and its
 * collider stay remembered after a drop, so code here tests the flag as well and never the
 * references alone.
 */
#include "game/tools/LiftingTool.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/ExtensionMethods.h"
#include "game/tools/MovableObject.h"

// The anchor is optional: when the lookup fails, HangCurrentOnAnchor parents loads to the tool's
// own transform.
void LiftingTool::FindAnchor() {
    movableObjectAnchor = ExtensionMethods::FindBelow(transform(), "MovableObjectAnchor");
    if (!movableObjectAnchor)
        eng::Log::Warning(std::string(typeName()) + " " + name() + " has no child MovableObjectAnchor; loads hang from the tool", this);
}

// The object must not be null. Its box collider may be missing, in which case Probe keeps using
// the tool's model and the empty rule even while carrying.
void LiftingTool::SetCurrent(MovableObject* object) {
    currentMovableObject = object->gameObject();
    currentMovableObjectCollider = object->GetComponent<eng::BoxCollider>();
}

// Needs SetCurrent first. Returns null and leaves the holding flag alone if there is no current
// object or it has no MovableObject, so callers can stop there.
MovableObject* LiftingTool::HangCurrentOnAnchor() {
    eng::GameObject* go = currentMovableObject.get();
    auto* object = go ? go->GetComponent<MovableObject>() : nullptr;
    if (!object) return nullptr;
    isHoldingObject = true;
    // A kinematic body ignores gravity, so the load follows its new parent instead of falling away
    // from it.
    if (eng::Rigidbody* body = object->Body()) body->isKinematic = true;
    go->transform()->SetParent(movableObjectAnchor ? movableObjectAnchor.get() : transform(), true);
    return object;
}

MovableObject* LiftingTool::DropCurrent() {
    eng::GameObject* go = currentMovableObject.get();
    // Cleared before the null check, so a tool whose load is gone does not go on counting as
    // holding it.
    isHoldingObject = false;
    if (!go) return nullptr;
    go->transform()->SetParent(nullptr, true);
    auto* object = go->GetComponent<MovableObject>();
    if (object && object->Body()) object->Body()->isKinematic = false;
    return object;
}

void LiftingTool::LogClosed(bool closed) { eng::Log::Info(std::string(" isCraneClosed ") + (closed ? "True" : "False")); }

void LiftingTool::LogInRange(bool inRange) {
    eng::Log::Info(std::string("isMovableObjectInRange= ") + (inRange ? "True" : "False"));
}

bool LiftingTool::Probe(eng::Vector3 dir) {
    // While carrying it is the load that must stay clear of the ground.
    const bool carrying = isHoldingObject && currentMovableObjectCollider;
    ProbeRule rule = carrying ? CarryingRule() : EmptyRule();
    if (carrying)
        return RaycastFromBounds(currentMovableObjectCollider->bounds(), dir, rule.layers, rule.iteration, rule.correctRatio,
                                 rule.distance);
    // With no model to measure, movement is allowed rather than blocked.
    if (!currentModelRenderer) return true;
    return RaycastFromBounds(currentModelRenderer->bounds(), dir, rule.layers, rule.iteration, rule.correctRatio, rule.distance);
}

bool LiftingTool::LoadSunkIntoGround() const {
    // A load hung on the anchor while the tool sat on the ground beside it
    // ends up partly under the ground, where the probe's rays start inside
    // the terrain and see nothing: lowered further and let go, it would
    // fall through the world. Look down from high above instead.
    constexpr float kAbove = 100.0f;
    if (!isHoldingObject || !currentMovableObjectCollider) return false;
    const eng::Bounds b = currentMovableObjectCollider->bounds();
    const float bottom = b.center.y - b.extents.y;
    eng::RaycastHit hit;
    const eng::Vector3 from{b.center.x, b.center.y + kAbove, b.center.z};
    // The ray ends exactly at the load's underside: with centre height 2 and half height 0.5 it
    // starts at 102 and runs 100.5 down to 1.5. Ground at 1.6 means sunk, while ground at 1.5005
    // is within the tolerance and counts as resting on it. Only the column through the load's
    // centre is tested.
    return eng::Physics::Raycast(from, eng::Vector3::down(), hit, kAbove + b.extents.y, terrainLayerMask) &&
           hit.point.y > bottom + 1e-3f;
}

bool LiftingTool::CanMoveYUp() { return Probe(eng::Vector3::up()); }
// Sinking blocks only the way down, so the sunk check never stops the load from being lifted out
// again.
bool LiftingTool::CanMoveYDown() { return !LoadSunkIntoGround() && Probe(eng::Vector3::down()); }
bool LiftingTool::CanMoveXRight() { return Probe(transform()->right()); }
bool LiftingTool::CanMoveXLeft() { return Probe(-transform()->right()); }
