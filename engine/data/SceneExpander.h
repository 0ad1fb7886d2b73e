#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/data/SceneDesc.h"

namespace eng {

/// Turns file entries into the tree of plain nodes: prefab instances become
/// copies of their prefab (nested to any depth) with their changes applied,
/// grid and scatter entries become their copies. Runs on any thread.
class SceneExpander {
public:
    /// Reads and expands a scene file (relative to the content root); problems in the result.
    static std::unique_ptr<SceneDesc> ReadScene(const std::string& file);
    /// Expands a scene's entries into `out.roots`, adding problems to `out.problems`.
    static void ExpandScene(const std::vector<ObjectEntry>& entries, SceneDesc& out);
    /// Expands one prefab file into a single root (grid or scatter on its root ignored); null when unusable.
    static std::unique_ptr<NodeDesc> ExpandPrefab(const std::string& file, DataProblems& problems, int* objectCount = nullptr);
    /// Node by path ("a/b") below `root`; "" or "." is the root itself. Null when absent.
    static const NodeDesc* FindNode(const NodeDesc& root, const std::string& path);
};

}  // namespace eng
