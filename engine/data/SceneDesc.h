#pragma once
// What a scene or prefab file says, in two stages: the entries as written
// (prefab instances, overrides, grids) and the expanded tree of plain nodes
// that the builder turns into objects. Both are plain data, safe to make on a
// loading thread and hand to the main thread.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/data/DataProblem.h"
#include "engine/data/DataValue.h"

namespace eng {

struct ObjectEntry;

/// A component as a file writes it.
struct ComponentEntry {
    std::string type;
    std::optional<bool> enabled;
    std::vector<std::pair<std::string, DataValue>> fields;
};

/// Field changes for an existing component, addressed "Type" or "Type[1]" (the second of that type).
struct ComponentPatch {
    std::string typeKey;
    std::optional<bool> enabled;
    std::vector<std::pair<std::string, DataValue>> fields;
};

/// Changes to one object: its own values, field changes, added parts.
struct ObjectPatch {
    // Out of line, so that the entry lists inside are only made once the types are complete (clang insists).
    ObjectPatch();
    ~ObjectPatch();
    ObjectPatch(const ObjectPatch&);
    ObjectPatch(ObjectPatch&&) noexcept;
    ObjectPatch& operator=(const ObjectPatch&);
    ObjectPatch& operator=(ObjectPatch&&) noexcept;
    std::optional<std::string> name, tag, layer;
    std::optional<bool> active;
    std::optional<Vector3> position, rotation, scale;
    std::vector<ComponentPatch> fields;
    std::vector<ComponentEntry> addComponents;
    std::vector<ObjectEntry> addChildren;
};

/// Many copies of one entry on a grid: copy (i, j, k) sits at position + (i, j, k) * spacing.
struct GridPlacement {
    std::array<int, 3> count{1, 1, 1};
    Vector3 spacing{1, 1, 1};
};

/// Many copies of one entry at seeded random spots inside a box centred on its position.
struct ScatterPlacement {
    int count = 1;
    Vector3 size{1, 1, 1};
    unsigned seed = 1;
    bool randomYaw = false;  ///< also turn each copy about y by a random angle
};

/// One object entry of a file: a plain object (its own values, components and
/// children in `self`) or an instance of a prefab file with changes.
struct ObjectEntry {
    // Out of line, so that the entry lists inside are only made once the types are complete (clang insists).
    ObjectEntry();
    ~ObjectEntry();
    ObjectEntry(const ObjectEntry&);
    ObjectEntry(ObjectEntry&&) noexcept;
    ObjectEntry& operator=(const ObjectEntry&);
    ObjectEntry& operator=(ObjectEntry&&) noexcept;
    std::string file;    ///< the file this entry was written in
    std::string prefab;  ///< prefab file, relative to the content root; empty for a plain object
    ObjectPatch self;
    std::vector<std::pair<std::string, ObjectPatch>> overrides;  ///< by path inside the prefab
    std::optional<GridPlacement> grid;
    std::optional<ScatterPlacement> scatter;
};

struct NodeDesc;

/// A field value with what its reference paths are relative to. Paths are
/// looked up once the file that wrote them has made all its own changes, so
/// that a rename further out does not break a prefab's inner references.
struct FieldSetting {
    std::string name;
    DataValue value;
    const NodeDesc* context = nullptr;  ///< root of the prefab instance it was written for; null for the scene root
    std::string file;                   ///< file that wrote the value
    bool resolved = false;
    std::vector<const NodeDesc*> targets;  ///< one per path in the value, in order; null for none or not found
};

/// A component of an expanded node.
struct NodeComponent {
    std::string type;
    bool enabled = true;
    std::vector<FieldSetting> fields;
    std::string file;
};

/// One object of the expanded tree.
struct NodeDesc {
    std::string name = "GameObject";
    std::string tag = "Untagged";
    std::string layer;  ///< empty: layer 0
    bool active = true;
    Vector3 position, rotation, scale = Vector3::one();
    std::vector<NodeComponent> components;
    std::vector<std::unique_ptr<NodeDesc>> children;
    NodeDesc* parent = nullptr;
    std::string file;  ///< file that made the object (for messages)
    std::string path;  ///< "Root/Child" from the scene (or prefab) root
};

/// A whole expanded scene (or prefab, with one root).
struct SceneDesc {
    std::string file;
    std::string name;
    std::vector<std::unique_ptr<NodeDesc>> roots;
    DataProblems problems;
    int objectCount = 0;
    /// False when the file could not be read or is not JSON at all.
    bool readable = false;
};

}  // namespace eng
