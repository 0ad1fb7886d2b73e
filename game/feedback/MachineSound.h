#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/data/Reflect.h"

class Digger;
class HandDefault;

/// The excavator's own sound: the diesel idles, and rises in pitch and load
/// while any joint moves (the player's handles, the tool change, a drag),
/// falling back when the arm stops; the hydraulics whine with the movement;
/// the lever clacks when it flips and the coupler clunks when a tool is
/// mounted. Sits on an object below the Digger; measures the joints' motion
/// itself, so it changes nothing in how the rig is driven.
class MachineSound : public eng::Behaviour {
    ENG_REFLECTED(MachineSound);

public:
    /// The idle loop; its pitch and volume follow the load.
    eng::Ref<eng::AudioSource> engine;
    /// A rougher loop faded in with the load.
    eng::Ref<eng::AudioSource> engineLoad;
    /// The pump and valve whine, heard only while joints move.
    eng::Ref<eng::AudioSource> hydraulics;
    /// One-shot on each change of the lever's position.
    eng::Ref<eng::AudioSource> leverClick;
    /// One-shot when another tool is mounted on the hand.
    eng::Ref<eng::AudioSource> toolMount;

    float idlePitch = 0.9f;
    float fullPitch = 1.35f;
    float idleVolume = 0.45f;
    float fullVolume = 0.8f;
    float loadVolume = 0.55f;
    float hydraulicVolume = 0.5f;
    float hydraulicIdlePitch = 0.85f;
    float hydraulicFullPitch = 1.2f;
    /// Swing speed (degrees per second) that counts as full load; the lift's is its whole range per second.
    float fullSwingSpeed = 15.0f;
    /// How fast the load follows the movement: up (quick, the governor opens) and down (slower).
    float riseRate = 4.0f;
    float fallRate = 1.5f;

    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;

    /// 0 idle to 1 full, smoothed.
    float load() const { return load_; }
    /// The joints' movement this frame, 0 to 1, before smoothing.
    float motion() const { return motion_; }

private:
    float MeasureMotion(float dt);
    void ApplyLoad();
    void WatchLever();
    void WatchTool();

    eng::Ref<Digger> digger;
    eng::Ref<HandDefault> mountedTool;
    bool haveLast = false;
    eng::Vector3 lastHand;
    float lastSwing = 0.0f;
    eng::Quaternion lastPrimal, lastSecondary;
    bool lastLever = false;
    float load_ = 0.0f;
    float motion_ = 0.0f;
};
