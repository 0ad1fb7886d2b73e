#pragma once
#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/Event.h"
#include "engine/core/Sequence.h"
#include "engine/core/Vector3.h"
#include "engine/data/Reflect.h"

/// Base of every tool the digger's hand carries. The rest of the game drives
/// whichever tool is mounted only through these virtuals: switch its action as
/// a timed sequence that ends with a callback, ask whether the arm may move in
/// each direction, prepare it for a tool change and reset it for a new stage.
class HandDefault : public eng::Behaviour {
    ENG_REFLECTED(HandDefault);

public:
    /// Raised by a tool when a switch of its action has finished, with the new state.
    eng::Event<bool> OnHandCompletedSwitch;
    /// True while the tool is in its carrying posture.
    bool handIsActive = false;

    /// Creation step: resolves the shared layer masks. Overrides call it first.
    void Awake() override;

    /// The main shaft's local Euler angles, in degrees, that suit this tool.
    virtual eng::Vector3 GetMainShaftLocalAngle();
    /// The tool's working state.
    virtual bool IsActive() const;
    virtual void SetIsActive(bool value);
    /// Switches the action on or off; invokes `OnComplate` once, at least a frame later, when done.
    virtual eng::Sequence SetActionCoroutine(bool active, eng::Action OnComplate);
    /// Whether the hand may rise.
    virtual bool CanMoveYUp();
    /// Whether the hand may sink.
    virtual bool CanMoveYDown();
    /// Whether the main shaft may turn towards the tool's right.
    virtual bool CanMoveXRight();
    /// Whether the main shaft may turn towards the tool's left.
    virtual bool CanMoveXLeft();
    /// Gets the tool ready to be taken off the hand.
    virtual void PrepareToChange();
    /// Puts the tool back in its starting state for a new stage.
    virtual void Reset();

    /// Probes from the box along `dir` with up to three rings of rays against
    /// `layerMask`; true when nothing blocks (the move is free).
    bool RaycastFromBounds(eng::Bounds bounds, eng::Vector3 dir, int layerMask, int iteration, float correctRatio,
                           float distance);

    /// The shared masks of the layers "Terrain", "Rock" and "Vehicle" (empty before any tool is created).
    static int TerrainLayerMask() { return terrainLayerMask; }
    static int RockLayerMask() { return rockLayerMask; }
    static int VehicleLayerMask() { return vehicleLayerMask; }

protected:
    // One set for all tools of all kinds: written at each tool's creation, read afterwards.
    static int terrainLayerMask;
    static int rockLayerMask;
    static int vehicleLayerMask;

private:
    bool CastRay(eng::Vector3 origin, eng::Vector3 dir, float length, int layerMask) const;

    bool isActive = false;
};
