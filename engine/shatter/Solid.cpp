/*
 * Converts meshes to and from an editable triangle surface and measures it. Loading snaps nearly
 * equal corners to bit-identical positions, and the closedness test and the point list rely on
 * that, since they match corners by exact position. Volume and centroid sum signed tetrahedra from
 * the origin, so they mean something only for a closed surface. Vertices stay split along seams
 * throughout; welding happens in temporary index tables.
 */
#include "engine/shatter/Solid.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/render/Mesh.h"
#include "engine/shatter/PositionKey.h"

namespace eng {

using detail::PositionKey;
using detail::PositionKeyHash;

namespace {

/// Snaps corners that lie within a hair of one another onto one position:
/// built meshes close their seams with sines that round differently.
void SnapNearbyCorners(Solid& s) {
    float extent = 0;
    for (const SolidVertex& v : s.vertices)
        extent = std::max({extent, std::abs(v.position.x), std::abs(v.position.y), std::abs(v.position.z)});
    // The tolerance grows with the largest coordinate, measured from the origin: 2 gives 0.00002.
    // The lower bound keeps the divisions below from dividing by zero when all corners sit at the
    // origin.
    const float cell = std::max(extent * 1e-5f, 1e-7f);
    struct CellKey {
        int64_t x, y, z;
        bool operator==(const CellKey&) const = default;
    };
    struct CellHash {
        size_t operator()(const CellKey& k) const {
            // Collisions cost time only, as the map still compares whole keys.
            return static_cast<size_t>(k.x * 73856093ll ^ k.y * 19349663ll ^ k.z * 83492791ll);
        }
    };
    std::unordered_map<CellKey, std::vector<Vector3>, CellHash> grid;
    grid.reserve(s.vertices.size());
    auto keyOf = [&](Vector3 p) {
        return CellKey{static_cast<int64_t>(std::floor(p.x / cell)), static_cast<int64_t>(std::floor(p.y / cell)),
                       static_cast<int64_t>(std::floor(p.z / cell))};
    };
    for (SolidVertex& v : s.vertices) {
        CellKey k = keyOf(v.position);
        bool snapped = false;
        // Two corners within tolerance can fall on either side of a cell border, so the neighbours
        // are searched too. In units of a cell, 0.9 and 1.1 are close but lie in cells 0 and 1.
        for (int64_t dx = -1; dx <= 1 && !snapped; ++dx)
            for (int64_t dy = -1; dy <= 1 && !snapped; ++dy)
                for (int64_t dz = -1; dz <= 1 && !snapped; ++dz) {
                    auto it = grid.find({k.x + dx, k.y + dy, k.z + dz});
                    if (it == grid.end()) continue;
                    for (Vector3 p : it->second)
                        if ((p - v.position).sqrMagnitude() <= cell * cell) {
                            // Takes the first match, not the nearest. Copying the stored position
                            // makes both corners equal bit for bit.
                            v.position = p;
                            snapped = true;
                            break;
                        }
                }
        // Only corners that did not snap become targets, so a row of close corners can't drag one
        // another along step by step.
        if (!snapped) grid[k].push_back(v.position);
    }
}

}  // namespace

Solid Solid::FromMesh(const Mesh& mesh) {
    Solid s;
    const auto& pos = mesh.vertices();
    const auto& nrm = mesh.normals();
    const auto& uv = mesh.uv();
    const auto& col = mesh.colors();
    // Colours count only when there is one per vertex; a partial list is ignored altogether.
    s.hasColors = col.size() == pos.size() && !pos.empty();
    s.vertices.resize(pos.size());
    for (size_t i = 0; i < pos.size(); ++i) {
        SolidVertex& v = s.vertices[i];
        v.position = pos[i];
        if (i < nrm.size()) v.normal = nrm[i];
        if (i < uv.size()) v.uv = uv[i];
        if (s.hasColors) v.color = col[i];
    }
    for (int sub = 0; sub < mesh.subMeshCount(); ++sub) {
        const auto& tris = mesh.GetTriangles(sub);
        for (size_t t = 0; t + 2 < tris.size(); t += 3) {
            // A triangle with an index out of range is left out along with its submesh entry,
            // which keeps the two lists in step: one submesh number per three indices.
            if (tris[t] >= pos.size() || tris[t + 1] >= pos.size() || tris[t + 2] >= pos.size()) continue;
            s.triangles.insert(s.triangles.end(), {tris[t], tris[t + 1], tris[t + 2]});
            s.submesh.push_back(sub);
        }
    }
    // Has to follow the filling of all positions, as the tolerance depends on their largest
    // coordinate.
    SnapNearbyCorners(s);
    return s;
}

std::shared_ptr<Mesh> Solid::ToMesh(const std::string& name, int submeshCount) const {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = name;
    std::vector<Vector3> pos(vertices.size()), nrm(vertices.size());
    std::vector<Vector2> uv(vertices.size());
    std::vector<Color> col;
    for (size_t i = 0; i < vertices.size(); ++i) {
        pos[i] = vertices[i].position;
        nrm[i] = vertices[i].normal;
        uv[i] = vertices[i].uv;
    }
    if (hasColors) {
        col.resize(vertices.size());
        for (size_t i = 0; i < vertices.size(); ++i) col[i] = vertices[i].color;
    }
    int subs = submeshCount;
    // Unused numbers in between get empty submeshes, so the numbering survives: triangles in 0 and
    // 2 give three lists.
    for (int sub : submesh) subs = std::max(subs, sub + 1);
    std::vector<std::vector<uint32_t>> lists(static_cast<size_t>(std::max(subs, 1)));
    for (size_t t = 0; t < submesh.size(); ++t)
        lists[static_cast<size_t>(submesh[t])].insert(lists[static_cast<size_t>(submesh[t])].end(),
                                                      {triangles[3 * t], triangles[3 * t + 1], triangles[3 * t + 2]});
    mesh->SetVertices(std::move(pos));
    mesh->SetNormals(std::move(nrm));
    mesh->SetUV(std::move(uv));
    if (hasColors) mesh->SetColors(std::move(col));
    mesh->SetSubMeshCount(static_cast<int>(lists.size()));
    for (size_t sub = 0; sub < lists.size(); ++sub) mesh->SetTriangles(std::move(lists[sub]), static_cast<int>(sub));
    mesh->RecalculateBounds();
    return mesh;
}

float SolidVolume(const Solid& s) {
    // Sum of the tetrahedra from the origin; doubles keep large meshes exact enough.
    double v = 0;
    // Tetrahedra of faces turned towards the origin count negative, so the origin may lie outside
    // the solid. For the corner tetrahedron (0,0,0), (1,0,0), (0,1,0), (0,0,1) only the slanted
    // face adds anything: 1, over 6.
    for (size_t t = 0; t + 2 < s.triangles.size(); t += 3) {
        Vector3 a = s.vertices[s.triangles[t]].position, b = s.vertices[s.triangles[t + 1]].position,
                c = s.vertices[s.triangles[t + 2]].position;
        v += static_cast<double>(a.x) * (static_cast<double>(b.y) * c.z - static_cast<double>(b.z) * c.y) -
             static_cast<double>(a.y) * (static_cast<double>(b.x) * c.z - static_cast<double>(b.z) * c.x) +
             static_cast<double>(a.z) * (static_cast<double>(b.x) * c.y - static_cast<double>(b.y) * c.x);
    }
    return static_cast<float>(v / 6.0);
}

Vector3 SolidCentroid(const Solid& s) {
    double v = 0, cx = 0, cy = 0, cz = 0;
    for (size_t t = 0; t + 2 < s.triangles.size(); t += 3) {
        Vector3 a = s.vertices[s.triangles[t]].position, b = s.vertices[s.triangles[t + 1]].position,
                c = s.vertices[s.triangles[t + 2]].position;
        double tv = Vector3::Dot(a, Vector3::Cross(b, c)) / 6.0;
        v += tv;
        // A tetrahedron's centroid is the mean of its four corners; the fourth is the origin and
        // adds nothing to the sum. Weights are signed like the volume, so the final division also
        // works for an inward-facing surface.
        cx += tv * (a.x + b.x + c.x) / 4.0;
        cy += tv * (a.y + b.y + c.y) / 4.0;
        cz += tv * (a.z + b.z + c.z) / 4.0;
    }
    if (std::abs(v) > 1e-12) return {static_cast<float>(cx / v), static_cast<float>(cy / v), static_cast<float>(cz / v)};
    Vector3 mean;
    for (const SolidVertex& p : s.vertices) mean += p.position;
    // Without vertices the division by their count is skipped.
    return s.vertices.empty() ? mean : mean / static_cast<float>(s.vertices.size());
}

namespace {

/// Index of each corner's point (corners at one position share it).
std::vector<uint32_t> WeldedPoints(const Solid& s) {
    std::unordered_map<PositionKey, uint32_t, PositionKeyHash> ids;
    ids.reserve(s.vertices.size());
    std::vector<uint32_t> out(s.vertices.size());
    // The map's size before insertion is the next free number, and emplace keeps the number of a
    // position already known: positions A, B, A give 0, 1, 0.
    for (size_t i = 0; i < s.vertices.size(); ++i)
        out[i] = ids.emplace(PositionKey(s.vertices[i].position), static_cast<uint32_t>(ids.size())).first->second;
    return out;
}

}  // namespace

bool IsClosedSolid(const Solid& s, std::string* why) {
    if (s.triangles.empty()) {
        if (why) *why = "it has no triangles";
        return false;
    }
    std::vector<uint32_t> point = WeldedPoints(s);
    // Directed edge -> how often it runs that way.
    std::unordered_map<uint64_t, int> edges;
    edges.reserve(s.triangles.size());
    // Direction matters: the edge from 1 to 2 and the one from 2 to 1 get different keys.
    auto key = [](uint32_t a, uint32_t b) { return (static_cast<uint64_t>(a) << 32) | b; };
    for (size_t t = 0; t + 2 < s.triangles.size(); t += 3) {
        uint32_t p[3] = {point[s.triangles[t]], point[s.triangles[t + 1]], point[s.triangles[t + 2]]};
        // A triangle with two corners on one point has collapsed to a line or a point. Its edges
        // would upset the counts of its neighbours, so it adds none.
        if (p[0] == p[1] || p[1] == p[2] || p[0] == p[2]) continue;
        for (int e = 0; e < 3; ++e) ++edges[key(p[e], p[(e + 1) % 3])];
    }
    for (const auto& [k, count] : edges) {
        uint32_t a = static_cast<uint32_t>(k >> 32), b = static_cast<uint32_t>(k & 0xffffffffu);
        auto back = edges.find(key(b, a));
        int backCount = back == edges.end() ? 0 : back->second;
        // In a closed surface each directed edge occurs once and its reverse once; a tetrahedron
        // has 6 edges and so 12 entries, all 1. No reverse at all means a border, any other
        // mismatch an edge used too often.
        if (count != 1 || backCount != 1) {
            if (why)
                *why = backCount == 0 ? "it has an open edge (a hole in the surface)"
                                      : "an edge is shared by more than two triangles or by two facing the same way";
            return false;
        }
    }
    return true;
}

std::vector<Vector3> SolidPoints(const Solid& s) {
    std::unordered_map<PositionKey, int, PositionKeyHash> seen;
    std::vector<Vector3> out;
    for (const SolidVertex& v : s.vertices)
        if (seen.emplace(PositionKey(v.position), 0).second) out.push_back(v.position);
    return out;
}

}  // namespace eng
