#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "game/tools/HandDefault.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"

class MovableObject;

/// What the magnet and the crane claw share: the carried load and its anchor,
/// the probe box that switches from the tool's model to the load while
/// carrying, and the steps of hanging a load on the anchor and letting it go.
class LiftingTool : public HandDefault {
    ENG_REFLECTED(LiftingTool);

public:
    /// Closed: the magnet is on, or the claw's jaws are shut.
    bool IsCraneClosed() const { return isCraneClosed; }
    bool IsHoldingObject() const { return isHoldingObject; }
    bool IsMovableObjectInRange() const { return isMovableObjectInRange; }
    /// The carried object, or the candidate (claw) / last one carried; may be null.
    eng::GameObject* CurrentMovableObject() const { return currentMovableObject.get(); }
    eng::Transform* MovableObjectAnchor() const { return movableObjectAnchor.get(); }

    bool CanMoveYUp() override;
    bool CanMoveYDown() override;
    bool CanMoveXRight() override;
    bool CanMoveXLeft() override;

protected:
    /// Looks up the child "MovableObjectAnchor" anywhere below the tool.
    void FindAnchor();
    /// Makes `object` the current one, with its box collider.
    void SetCurrent(MovableObject* object);
    /// The first half of every grab: kinematic, hung under the anchor keeping its world pose.
    MovableObject* HangCurrentOnAnchor();
    /// The first half of every release: detached in place and falling again.
    MovableObject* DropCurrent();
    static void LogClosed(bool closed);
    static void LogInRange(bool inRange);

    // Layer sets and ray-grid arguments of the four permission probes.
    struct ProbeRule {
        int layers;
        int iteration;
        float correctRatio;
        float distance;
    };
    virtual ProbeRule CarryingRule() const = 0;
    virtual ProbeRule EmptyRule() const = 0;

    eng::Ref<eng::MeshRenderer> currentModelRenderer;
    bool isMovableObjectInRange = false;
    bool isHoldingObject = false;
    bool isCraneClosed = false;
    eng::Ref<eng::GameObject> currentMovableObject;
    eng::Ref<eng::BoxCollider> currentMovableObjectCollider;
    eng::Ref<eng::Transform> movableObjectAnchor;
    eng::Vector3 offset;

private:
    bool Probe(eng::Vector3 dir);
    bool LoadSunkIntoGround() const;
};
