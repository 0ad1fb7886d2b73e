#pragma once
#include <string>

#include "engine/data/Reflect.h"
#include "game/flow/BasePlayer.h"

/// The level's moments in sound: the success sting when a stage is completed,
/// a cue when the level starts and one when it fails (empty cues play nothing).
class LevelSounds : public Corvane::Games::BasePlayer {
    ENG_REFLECTED(LevelSounds);

public:
    std::string startCue;
    std::string completeCue = "Success";
    std::string failCue;

    void OnLevelStarted() override;
    void OnLevelCompleted() override;
    void OnLevelFailed() override;
};
