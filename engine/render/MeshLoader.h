#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Mesh.h"

namespace eng {

/// Meshes given in data: JSON files under content/ ("meshes/Boot.mesh.json")
/// with "vertices" (flat x, y, z list), optional "normals", "uv", "colors"
/// (flat r, g, b, a), "triangles" or "submeshes" (lists of indices) and
/// "blendShapes" ([{"name", "deltaVertices", "deltaNormals"}]).
class MeshLoader {
public:
    /// Loads (once, then shared) a content mesh. A missing or damaged file is
    /// logged with the file and the fault, and a grey box stands in.
    static std::shared_ptr<Mesh> Load(std::string_view contentName);
    /// Parses mesh JSON text; null with `error` set (naming the field) when it is wrong.
    static std::shared_ptr<Mesh> Parse(std::string_view text, std::string& error);
    /// The grey box used in place of an unreadable mesh.
    static std::shared_ptr<Mesh> Placeholder();
    /// Forgets the loaded meshes (tests; content reloads).
    static void ClearCache();
};

}  // namespace eng
