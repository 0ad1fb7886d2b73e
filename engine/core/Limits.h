#pragma once
// The largest counts and sizes that files may ask for. Everything a file sets
// (scene and prefab files, terrain descriptions, images, save files,
// preferences, remote configuration, input scripts) is checked against these
// by the loader and by `excavator validate`; a value beyond them is reported
// with the file and place and left out, never obeyed. Each limit is well above
// what the game's own content uses; docs/limits.md lists them with the reasons
// and what our content uses today. Raise one here (and there) when content
// really needs more.
#include <cstddef>
#include <cstdint>

namespace eng::limits {

// ---- any JSON file

/// Nesting of arrays and objects in one JSON text. Our deepest file (the digger
/// prefab) nests 25; every reader that turns JSON into values recurses this deep.
inline constexpr int kMaxJsonDepth = 128;
/// Bytes of one JSON file read as content, preferences or configuration.
inline constexpr size_t kMaxJsonFileBytes = 64u << 20;

// ---- scenes and prefabs

/// Depth of an object tree: children of children, prefab roots included.
inline constexpr int kMaxObjectDepth = 48;
/// Prefabs nested inside prefabs, one inside the next.
inline constexpr int kMaxPrefabNesting = 16;
/// Objects in one expanded scene or prefab, copies included.
inline constexpr int kMaxSceneObjects = 20000;
/// Copies one grid or scatter entry places.
inline constexpr int kMaxCopiesPerEntry = 2000;
/// Items of one list field (stage lists, probe lists, brush lists, curve keys...).
inline constexpr size_t kMaxListItems = 4096;
/// Absolute value of a position, rotation or scale component, in metres (or degrees).
inline constexpr float kMaxCoordinate = 1.0e6f;
/// Objects a pool field may create up front (particle pools, object pools).
inline constexpr int kMaxPoolSize = 1000;
/// Particles one particle system may hold at once.
inline constexpr int kMaxParticlesPerSystem = 10000;

// ---- images and terrain

/// Width or height of an image we decode (textures, brushes, height maps).
inline constexpr int kMaxImageSide = 8192;
/// Height-field resolution (2^n + 1); the terrain code keeps the same bound.
inline constexpr int kMaxHeightmapResolution = 4097;

// ---- save files and preferences

/// Rows or columns of a saved float grid (a height field).
inline constexpr uint32_t kMaxSavedGridSide = 4097;
/// Bytes of one save file; a 4097 x 4097 height field is about 67 MB.
inline constexpr uint64_t kMaxSaveFileBytes = 96ull << 20;

// ---- input scripts

/// Characters of a script's text quoted in a log line or error (the rest is cut).
inline constexpr size_t kMaxQuotedScriptText = 120;

}  // namespace eng::limits
