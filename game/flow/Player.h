#pragma once
#include "engine/data/Reflect.h"
#include "game/flow/BasePlayer.h"

/// The scenes' player: it hears the level events and has nothing to do with them yet.
class Player : public Corvane::Games::BasePlayer {
    ENG_REFLECTED(Player);

public:
    void OnLevelStarted() override {}
    void OnLevelCompleted() override {}
    void OnLevelFailed() override {}
};
