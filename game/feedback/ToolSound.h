#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"

class Deformer;
class HandDefault;
class SimpleDiggerInput;

/// What tells a ToolSound that its tool is switched on.
enum class ToolSoundState {
    IsActive,  ///< the tool's own IsActive (tools that keep it: drill, scoop, jackhammer)
    Lever,     ///< the action lever's last value while the tool is mounted (magnet, claw, pourer)
};

/// A tool's sounds, driven by the tool's own state so that any tool gets them
/// by scene data alone: a loop while the tool is switched on (the drill's
/// spin, the magnet's hum, the hammer's rhythm, the pour), one-shots when it
/// switches on and off, and a second loop while its terrain digger is in
/// contact (the drill's grind, the bucket's scrape). Silent while the tool
/// is not the mounted one. Put it on the tool's object or below it, or
/// anywhere with `tool` set: it then follows the tool's position.
class ToolSound : public eng::Behaviour {
    ENG_REFLECTED(ToolSound);

public:
    /// The tool it follows. Empty: the tool in slot `toolSlot` of the hand of
    /// the Digger above this object, or with no slot (-1) the HandDefault on
    /// this object or above it.
    eng::Ref<HandDefault> tool;
    /// 0 drill, 1 scoop, 2 magnet, 3 jackhammer, 4 concrete pourer, 5 crane claw.
    int toolSlot = -1;
    ToolSoundState follows = ToolSoundState::IsActive;
    eng::Ref<eng::AudioSource> activeLoop;
    eng::Ref<eng::AudioSource> switchOn;
    eng::Ref<eng::AudioSource> switchOff;
    eng::Ref<eng::AudioSource> contactLoop;
    /// Volume of the loops at full; they fade in and out at `fadeRate` per second rather than click.
    float activeVolume = 1.0f;
    float contactVolume = 1.0f;
    float fadeRate = 6.0f;

    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;

    /// The tool is mounted and switched on.
    bool toolActive() const { return wasActive; }
    /// The tool is switched on and its terrain digger touches the ground.
    bool inContact() const { return wasContact; }

private:
    HandDefault* FindTool() const;
    bool SwitchedOn() const;
    void Follow();
    void Fade(eng::AudioSource* loop, bool on, float full, float& level, float dt);

    eng::Ref<Deformer> deformer;
    eng::Ref<SimpleDiggerInput> driver;
    bool wasActive = false;
    bool wasContact = false;
    float activeLevel = 0.0f;
    float contactLevel = 0.0f;
};
