#pragma once
#include "engine/core/Component.h"
#include "engine/core/WorldSystem.h"
#include "engine/data/Reflect.h"

/// A free-flying camera for looking around a level while developing: W/S/A/D
/// move along the camera's axes, Q/E up and down, Left Shift three times as
/// fast, the right mouse button held turns the view (the cursor locked and
/// hidden meanwhile). It moves the topmost object of the camera's hierarchy,
/// so a whole camera rig travels with it.
class SC_EditorFlyCamera : public eng::Behaviour {
    ENG_REFLECTED(SC_EditorFlyCamera);

public:
    /// World units per second.
    float moveSpeed = 15.0f;
    /// Degrees per unit of pointer axis movement.
    float turnSpeed = 3.0f;

    void OnEnable() override { ++flying; }
    void OnDisable() override { --flying; }
    void Start() override;
    void Update() override;

    /// True while a fly camera is on: its keys are then its own, not the game's.
    static bool Flying() { return flying > 0; }
    bool FreeLook() const { return freeLook; }
    bool MoveFast() const { return moveFast; }
    /// The accumulated pitch in degrees, in -90..90 (up positive).
    float RotationY() const { return rotationY; }

private:
    void Move();
    void Look();

    bool freeLook = false;
    bool moveFast = false;
    float rotationY = 0.0f;
    static inline int flying = 0;
};

/// The developer option behind --fly: puts a fly camera on the main camera of
/// every scene that comes in and parks the camera director's brain, which
/// would otherwise pull the camera back to its shots each frame.
class FlyCameraAttacher final : public eng::WorldSystem {
public:
    void BeginFrame() override;
};
