#pragma once
#include "engine/core/Component.h"
#include "engine/data/Reflect.h"
#include "game/flow/IPlayer.h"

namespace Corvane::Games {

/// A component that hears level start, completion and failure for as long as it is enabled.
class BasePlayer : public eng::Behaviour, public IPlayer {
    ENG_REFLECTED(BasePlayer);

public:
    /// Subscribes the three level handlers.
    void OnEnable() override;
    /// Removes the same three handlers.
    void OnDisable() override;

    virtual void OnLevelStarted() = 0;
    virtual void OnLevelCompleted() = 0;
    virtual void OnLevelFailed() = 0;
};

}  // namespace Corvane::Games
