#pragma once
#include "engine/core/Event.h"

/// The player's pause: game time stands still (time scale 0) and the handles
/// are ignored until the game resumes; menus and their sounds keep working.
class GamePause {
public:
    static bool IsPaused();
    /// Remembers the time scale and sets it to 0; nothing when already paused.
    static void Pause();
    /// Puts the remembered time scale back; nothing when not paused.
    static void Resume();
    /// Raised with the new state on each change.
    static eng::Event<bool> OnPauseChanged;
};
