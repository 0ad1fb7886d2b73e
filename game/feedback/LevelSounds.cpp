/*
 * Plays a SoundBank cue when the level starts, completes or fails.
 */
#include "game/feedback/LevelSounds.h"

#include "game/feedback/SoundBank.h"

ENG_COMPONENT(LevelSounds) {
    base<Corvane::Games::BasePlayer>();
    field("startCue", &LevelSounds::startCue);
    field("completeCue", &LevelSounds::completeCue);
    field("failCue", &LevelSounds::failCue);
}

namespace {
// An empty cue is a choice of silence; passing it on could make the bank log an unknown name.
void PlayIfSet(const std::string& cue) {
    if (!cue.empty()) SoundBank::Play(cue);
}
}  // namespace

void LevelSounds::OnLevelStarted() { PlayIfSet(startCue); }
void LevelSounds::OnLevelCompleted() { PlayIfSet(completeCue); }
void LevelSounds::OnLevelFailed() { PlayIfSet(failCue); }
