#pragma once

/// Starting over: forgets the player's progress so that the next load plays
/// as a first launch (the zone's first stage of the first zone, day 1).
class ProgressReset {
public:
    /// Deletes the progress preferences ("Level", "SceneIndex", "LoadedState",
    /// "CurrentLevelSet") and the stage saves (the terrain heights file and the
    /// objects' default save file). Settings and "Rated" stay.
    static void ClearProgress();
    /// ClearProgress, then resumes a paused game and loads the first zone
    /// through the game manager. False (logged) without a game manager.
    static bool ResetAndReload();
};
