#pragma once

/// The preference keys that hold the player's progress.
namespace ProgressKeys {
inline constexpr const char* Level = "Level";                      ///< stage being played, from 1
inline constexpr const char* SceneIndex = "SceneIndex";            ///< zone number, from 1
inline constexpr const char* LoadedState = "LoadedState";          ///< stage of the zone play resumes at, from 0
inline constexpr const char* CurrentLevelSet = "CurrentLevelSet";  ///< scene set of the previous load
inline constexpr const char* Rated = "Rated";                      ///< present once a store review was given
inline constexpr const char* DefaultLevelSet = "412536";
}  // namespace ProgressKeys
