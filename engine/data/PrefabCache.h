#pragma once
#include <memory>
#include <string>

#include "engine/data/SceneDesc.h"

namespace eng {

/// Parsed prefab files, read once and shared by every instance and loading
/// thread. Cleared when the content root changes.
class PrefabCache {
public:
    struct Entry {
        bool ok = false;  ///< false when the file could not be read or parsed
        ObjectEntry root;
        DataProblems problems;  ///< what parsing found
    };
    /// A prefab expanded into its tree of nodes, ready to build copies from.
    struct Expanded {
        std::unique_ptr<NodeDesc> root;  ///< null when unusable
        DataProblems problems;
    };
    /// The parsed prefab (read on first use). Thread-safe.
    static std::shared_ptr<const Entry> Get(const std::string& file);
    /// The expanded prefab (made on first use); `firstUse` tells whether this call made it.
    static std::shared_ptr<const Expanded> GetExpanded(const std::string& file, bool& firstUse);
    static void Clear();
};

}  // namespace eng
