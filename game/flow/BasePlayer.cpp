#include "game/flow/BasePlayer.h"

#include "game/flow/LevelManager.h"
#include "game/flow/Player.h"

ENG_COMPONENT(Corvane::Games::BasePlayer) {}
ENG_COMPONENT(Player) { base<Corvane::Games::BasePlayer>(); }

namespace Corvane::Games {

using Managers::LevelManager;

// Bound through the base's virtuals, so the concrete class's overrides run
// and the same bindings remove them again.
void BasePlayer::OnEnable() {
    LevelManager::LevelStart.Add(eng::Action::Bind(this, &BasePlayer::OnLevelStarted));
    LevelManager::LevelComplete.Add(eng::Action::Bind(this, &BasePlayer::OnLevelCompleted));
    LevelManager::LevelFail.Add(eng::Action::Bind(this, &BasePlayer::OnLevelFailed));
}

void BasePlayer::OnDisable() {
    LevelManager::LevelStart.Remove(eng::Action::Bind(this, &BasePlayer::OnLevelStarted));
    LevelManager::LevelComplete.Remove(eng::Action::Bind(this, &BasePlayer::OnLevelCompleted));
    LevelManager::LevelFail.Remove(eng::Action::Bind(this, &BasePlayer::OnLevelFailed));
}

}  // namespace Corvane::Games
