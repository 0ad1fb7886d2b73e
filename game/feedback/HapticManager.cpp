/*
 * Sends haptic pulses to the platform service and announces each one through `OnPulse`. Haptic is
 * limited to one pulse per cooldown window, which Update times; Play and the loop go past that
 * limit. The static calls reach the loop through `instance`, so a loop needs a manager that has
 * been through Awake.
 */
#include "game/feedback/HapticManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/services/Services.h"

ENG_COMPONENT(Corvane::Games::Managers::HapticManager) { field("cooldown", &Corvane::Games::Managers::HapticManager::cooldown); }

namespace Corvane::Games::Managers {

eng::Ref<HapticManager> HapticManager::instance;
bool HapticManager::lockVibrate = false;
eng::Event<HapticType> HapticManager::OnPulse;

void HapticManager::Awake() {
    eng::DontDestroyOnLoad(gameObject());
    // The manager that woke last becomes the one the static loop calls use.
    instance = this;
    // The window clock starts with the manager, and so does its first window.
    lockVibrate = false;
    currentTime = 0.0f;
}

void HapticManager::OnEnable() { eng::Services::Haptics().InitializeEngine(); }

void HapticManager::OnDisable() { eng::Services::Haptics().ReleaseEngine(); }

void HapticManager::Update() {
    currentTime += eng::Time::deltaTime();
    // The windows run on whether or not anything played, so this is no minimum gap: with a
    // cooldown of 0.1, a pulse at 0.09 can be followed by another just after 0.1.
    if (currentTime >= cooldown) {
        lockVibrate = false;
        currentTime = 0.0f;  // the overshoot is dropped, not carried into the next window
    }
}

void HapticManager::Play(HapticType hapticType) {
    eng::HapticOptions options;
    options.fallbackVibration = false;
    options.controllerRumble = false;
    options.sequenceHost = nullptr;
    options.controllerId = -1;
    // The cast carries the number over unchanged, so the values of both enums must stay in step.
    eng::Services::Haptics().Play(static_cast<eng::HapticKind>(hapticType), options);
    OnPulse.Raise(hapticType);
}

void HapticManager::Haptic(HapticType hapticType) {
    // Requests made while locked are dropped, not queued, and raise no event.
    if (lockVibrate) return;
    lockVibrate = true;
    Play(hapticType);
}

void HapticManager::StartHapticLoop(HapticType hapticType, float frequency) {
    HapticManager* self = instance.get();
    if (!self) {
        eng::Log::Error("HapticManager: no manager in the loaded scenes; haptic loop not started");
        return;
    }
    // A second start is ignored along with its type and frequency; stop the loop first to change
    // them.
    if (self->isLoopRunning) return;
    self->hapticRoutine = self->StartSequence(self->HapticLoop(hapticType, frequency));
}

void HapticManager::StopHapticLoop() {
    HapticManager* self = instance.get();
    if (!self || !self->hapticRoutine) return;
    self->StopSequence(self->hapticRoutine);
    // The stopped coroutine cannot clear this itself, and while it is set no new loop would start.
    self->isLoopRunning = false;
}

eng::Sequence HapticManager::HapticLoop(HapticType hapticType, float frequency) {
    isLoopRunning = true;
    for (;;) {
        // The loop plays past the rate limit: it is its own rhythm.
        Play(hapticType);
        // Checked after the pulse because an `OnPulse` listener may have stopped the loop during
        // Play.
        if (!isLoopRunning) co_return;
        // `frequency` is the pause in seconds, not a rate: 0.5 gives about two pulses a second.
        co_await eng::WaitSeconds(frequency);
    }
}

}  // namespace Corvane::Games::Managers
