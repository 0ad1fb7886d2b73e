#pragma once
#include "engine/data/DataProblem.h"

namespace eng {

/// "project.json" in the content folder: the 32 layer names, the tags, the
/// layer pairs that do not collide and the fixed time step.
///
///   {"layers": ["Default", ..., "Terrain", ...],   // index = layer number, "" unnamed
///    "tags": ["Untagged", "MainCamera", ...],
///    "collisionMatrix": {"ignore": [["Lump", "Handle"], ...]},
///    "fixedTimeStep": 0.02}
class ProjectSettings {
public:
    /// Reads and applies the file (layers, tags, matrix, Time's fixed step).
    /// Problems are reported and the defaults kept for what is wrong; false when
    /// the file cannot be read or parsed at all.
    static bool Load(DataProblems& problems);
};

}  // namespace eng
