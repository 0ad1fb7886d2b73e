#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/data/Reflect.h"
#include "game/feedback/HapticType.h"

namespace Corvane::Games::Managers {

/// Turns game events into short haptic pulses, at most one per `cooldown`
/// window so that rapid events do not blur into one buzz. Lives in the boot
/// scene and survives every scene change; callers use the static operations.
class HapticManager : public eng::Behaviour {
    ENG_REFLECTED(HapticManager);

public:
    /// One rate-limited pulse; dropped while the current window has had one.
    static void Haptic(HapticType hapticType);
    /// Starts a repeating pulse with `frequency` seconds between pulses;
    /// ignored while a loop runs.
    static void StartHapticLoop(HapticType hapticType, float frequency);
    static void StopHapticLoop();
    /// Raised for every pulse that plays (after the rate limit), with its kind.
    static eng::Event<HapticType> OnPulse;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    bool loopRunning() const { return isLoopRunning; }
    /// True while the current window has had its pulse.
    static bool vibrateLocked() { return lockVibrate; }

private:
    static void Play(HapticType hapticType);
    eng::Sequence HapticLoop(HapticType hapticType, float frequency);

    eng::SequenceId hapticRoutine;
    static eng::Ref<HapticManager> instance;
    bool isLoopRunning = false;
    float cooldown = 1.0f;
    float currentTime = 0.0f;
    static bool lockVibrate;
};

}  // namespace Corvane::Games::Managers
