#include "game/flow/GamePause.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

eng::Event<bool> GamePause::OnPauseChanged;

namespace {
bool gPaused = false;
float gScaleBefore = 1.0f;
}  // namespace

bool GamePause::IsPaused() { return gPaused; }

void GamePause::Pause() {
    if (gPaused) return;
    gPaused = true;
    gScaleBefore = eng::Time::timeScale();
    eng::Time::SetTimeScale(0.0f);
    eng::Log::Info("Game paused");
    OnPauseChanged.Raise(true);
}

void GamePause::Resume() {
    if (!gPaused) return;
    gPaused = false;
    // A scale of 0 set before the pause would keep the game frozen for good.
    eng::Time::SetTimeScale(gScaleBefore > 0.0f ? gScaleBefore : 1.0f);
    eng::Log::Info("Game resumed");
    OnPauseChanged.Raise(false);
}
