#pragma once
#include <optional>

#include "engine/core/AtomicEvent.h"
#include "engine/core/Component.h"
#include "engine/data/Reflect.h"

namespace Corvane::Games::Managers {

/// Level start, completion and failure: the analytics events and the static
/// notifications for everything that cares. A "level" is one stage.
class LevelManager : public eng::Behaviour {
    ENG_REFLECTED(LevelManager);

public:
    /// Raised after the start event is sent.
    static eng::AtomicEvent<> LevelStart;
    /// Raised after the completion event is sent, before "Level" advances.
    static eng::AtomicEvent<> LevelComplete;
    /// Raised after the failure event is sent.
    static eng::AtomicEvent<> LevelFail;

    /// Sends level-started for the current "Level", then raises LevelStart.
    static void StartLevel();
    /// Sends level-completed for the current "Level", raises LevelComplete,
    /// then stores "Level" + 1.
    static void InitLevelComplete(std::optional<int> score = std::nullopt);
    /// Sends level-failed for the current "Level", then raises LevelFail; "Level" stays.
    static void InitLevelFail(std::optional<int> score = std::nullopt);

    /// Asks for a store review once the player is past the first stages.
    void Start() override;
};

}  // namespace Corvane::Games::Managers
