#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace eng {

class Mesh;

/// One corner of a solid's surface with what it is drawn with.
struct SolidVertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
    Color color{1, 1, 1, 1};
};

/// A triangle surface meant to enclose a volume, in a mesh's own space.
/// Corners that sit at the same position count as one point of the surface,
/// whatever their normals and UVs (meshes split corners along seams).
struct Solid {
    std::vector<SolidVertex> vertices;
    std::vector<uint32_t> triangles;  ///< three corners per triangle, counter-clockwise seen from outside
    std::vector<int> submesh;         ///< submesh of each triangle
    bool hasColors = false;

    int triangleCount() const { return static_cast<int>(triangles.size() / 3); }
    bool empty() const { return triangles.empty(); }

    /// The triangles of a mesh (every submesh); positions, normals, UVs and colours as the mesh has them.
    static Solid FromMesh(const Mesh& mesh);
    /// A new mesh with one submesh per submesh number used (at least `submeshCount`).
    std::shared_ptr<Mesh> ToMesh(const std::string& name, int submeshCount = 1) const;
};

/// Enclosed volume (signed: negative when the triangles face inwards).
float SolidVolume(const Solid& s);
/// Centre of the enclosed volume; the corners' mean when the volume is zero.
Vector3 SolidCentroid(const Solid& s);
/// Whether every edge of the surface (corners at one position taken as one)
/// is shared by exactly two triangles running along it in opposite directions.
/// Triangles of zero area are ignored. `why` says what is wrong.
bool IsClosedSolid(const Solid& s, std::string* why = nullptr);
/// The distinct corner positions (for a convex hull).
std::vector<Vector3> SolidPoints(const Solid& s);

}  // namespace eng
