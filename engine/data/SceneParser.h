#pragma once
#include <string>
#include <vector>

#include "engine/data/DataValue.h"
#include "engine/data/SceneDesc.h"

namespace eng {

/// Reads scene and prefab files into entries, reporting every problem of form
/// (unknown keys, values of the wrong shape) and keeping what is usable.
///
/// Scene file: {"name": "...", "objects": [entry, ...]}. Prefab file: one entry.
/// Entry keys: "name", "tag", "layer" (by name), "active", "position",
/// "rotation" (Euler degrees), "scale", "components" ([{"type", "enabled",
/// "fields": {...}}]), "children", and for a prefab instance "prefab" (file),
/// "fields" ({"Type": {...}} changes on the root's components; "Type[1]" is the
/// second of a type; "enabled" in there switches the component) and
/// "overrides" ([{"path": "Child/Grandchild", ...the same keys}]).
/// Either kind may carry "grid" ({"count": [x, y, z], "spacing": [x, y, z]}) or
/// "scatter" ({"count", "size": [x, y, z], "seed", "randomYaw"}).
class SceneParser {
public:
    /// A scene file's name and entries; false when the file could not be read, is not JSON or is no JSON object.
    static bool ParseScene(const std::string& file, std::string& sceneName, std::vector<ObjectEntry>& entries, DataProblems& problems);
    /// A prefab file's root entry; false when unusable.
    static bool ParsePrefab(const std::string& file, ObjectEntry& root, DataProblems& problems);
    /// The entries of a parsed scene document (for tests and tools holding text).
    static void ReadSceneDocument(const DataValue& doc, const std::string& file, std::string& sceneName, std::vector<ObjectEntry>& entries,
                                  DataProblems& problems);
    /// `depth`: how many entries this one sits below the file's top (children past the limit are left out).
    static void ReadEntry(const DataValue& v, const std::string& file, const std::string& where, ObjectEntry& out, DataProblems& problems,
                          int depth = 0);
};

/// Reads [x, y, z] (or [x, y] / [x, y, z, w] for `n` 2 or 4); false with `error` set otherwise.
bool ReadFloats(const DataValue& v, int n, float* out, std::string& error);

}  // namespace eng
