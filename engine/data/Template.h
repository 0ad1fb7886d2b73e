#pragma once
#include <string>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace eng {

class GameObject;
class Transform;

/// A prefab file to spawn copies of, named by its path under the content root
/// ("prefabs/Lump.json"). Empty when unset.
struct Template {
    std::string path;

    Template() = default;
    explicit Template(std::string p) : path(std::move(p)) {}
    bool IsSet() const { return !path.empty(); }
    explicit operator bool() const { return IsSet(); }
    bool operator==(const Template&) const = default;

    /// Builds a copy of the prefab under `parent` (or as a root of the active
    /// scene) with the prefab's own pose. Null, with a log line, when unset or unreadable.
    GameObject* Instantiate(Transform* parent = nullptr) const;
    /// Builds a copy at a world pose.
    GameObject* Instantiate(Vector3 position, Quaternion rotation, Transform* parent = nullptr) const;
};

}  // namespace eng
