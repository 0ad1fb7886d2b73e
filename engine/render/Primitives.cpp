/*
 * Generates the built-in shapes in code. Each shape function fills a Builder with vertices,
 * normals, texture coordinates and indices, and Finish() moves them into a Mesh. Round shapes
 * share Lathe(), which turns a profile about the y axis, and Cap(), which closes flat ends.
 * Build() makes a fresh mesh on each call, while Get() keeps one shared mesh per type. The number
 * of types and their order are repeated in the cache size, the range checks and kNames, which must
 * stay in step with the enum.
 */
#include "engine/render/Primitives.h"

#include <array>
#include <cmath>
#include <mutex>

namespace eng {
namespace {

constexpr int kSegments = 12;  // around the y axis: faceted on purpose, and cheap to draw
constexpr int kRings = 8;      // pole to pole on spheres

/// Collects vertices and triangles; triangles face Cross(b - a, c - a).
struct Builder {
    // v, n and uv run in parallel: Add() appends to all three, and its result is the shared index
    // used in idx.
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<uint32_t> idx;

    uint32_t Add(Vector3 p, Vector3 normal, Vector2 t) {
        v.push_back(p);
        n.push_back(normal);
        uv.push_back(t);
        return static_cast<uint32_t>(v.size() - 1);
    }
    /// Adds the triangle so that it faces `facing`.
    void Tri(uint32_t a, uint32_t b, uint32_t c, Vector3 facing) {
        Vector3 f = Vector3::Cross(v[b] - v[a], v[c] - v[a]);
        // Swapping two corners reverses the winding, so callers may pass corners in either order
        // as long as facing is roughly right.
        if (Vector3::Dot(f, facing) < 0) std::swap(b, c);
        idx.insert(idx.end(), {a, b, c});
    }
    /// A flat quad from corner `o` along `u` and `w`, facing `normal`.
    void Quad(Vector3 o, Vector3 u, Vector3 w, Vector3 normal) {
        // Each quad gets four vertices of its own, so neighbouring faces keep separate normals and
        // sharp edges.
        uint32_t a = Add(o, normal, {0, 0}), b = Add(o + u, normal, {1, 0});
        uint32_t c = Add(o + u + w, normal, {1, 1}), d = Add(o + w, normal, {0, 1});
        Tri(a, b, c, normal);
        Tri(a, c, d, normal);
    }
    // Moves the lists out, so the builder is finished after this call.
    std::shared_ptr<Mesh> Finish(const char* name) {
        auto m = std::make_shared<Mesh>();
        m->name = name;
        m->SetVertices(std::move(v));
        m->SetNormals(std::move(n));
        m->SetUV(std::move(uv));
        m->SetTriangles(std::move(idx));
        return m;
    }
};

// Step i of kSegments around the circle: step 3 of 12 is a quarter turn, at about (0, y, radius).
// Step 12 lands on step 0 again, apart from rounding.
Vector3 Ring(int i, float radius, float y) {
    float a = 2.0f * Mathf::PI * static_cast<float>(i) / kSegments;
    return {std::cos(a) * radius, y, std::sin(a) * radius};
}

std::shared_ptr<Mesh> Box() {
    Builder b;
    const Vector3 axes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
    for (int a = 0; a < 3; ++a)
        for (float s : {-1.0f, 1.0f}) {
            // Takes the other two axes in cyclic order. For +x the face spans y and z from the
            // corner (0.5, -0.5, -0.5); the six faces give 24 vertices.
            Vector3 n = axes[a] * s, u = axes[(a + 1) % 3], w = axes[(a + 2) % 3];
            b.Quad(n * 0.5f - u * 0.5f - w * 0.5f, u, w, n);
        }
    return b.Finish("Box");
}

std::shared_ptr<Mesh> Plane(float size, const char* name) {
    Builder b;
    constexpr int kCells = 10;
    float step = size / kCells;
    // Runs to kCells inclusive, since 10 cells need 11 vertices per side, 121 in all.
    for (int z = 0; z <= kCells; ++z)
        for (int x = 0; x <= kCells; ++x)
            b.Add({-size * 0.5f + x * step, 0, -size * 0.5f + z * step}, Vector3::up(), {static_cast<float>(x) / kCells, static_cast<float>(z) / kCells});
    for (int z = 0; z < kCells; ++z)
        for (int x = 0; x < kCells; ++x) {
            // a is the cell's first corner and c the one a row further: x 2, z 1 gives 13 and 24.
            uint32_t a = static_cast<uint32_t>(z * (kCells + 1) + x), c = a + kCells + 1;
            b.Tri(a, a + 1, c + 1, Vector3::up());
            b.Tri(a, c + 1, c, Vector3::up());
        }
    return b.Finish(name);
}

std::shared_ptr<Mesh> Quad() {
    Builder b;
    b.Quad({-0.5f, -0.5f, 0}, Vector3::right(), Vector3::up(), Vector3::back());
    return b.Finish("Quad");
}

/// A surface of revolution from a profile of (radius, y, normal radius part, normal y part).
void Lathe(Builder& b, const std::vector<std::array<float, 5>>& profile) {
    // profile entries: radius, y, normal r, normal y, v coordinate
    uint32_t first = static_cast<uint32_t>(b.v.size());
    // Each ring repeats its first position as an extra vertex, so the texture can run from 0 to 1
    // without jumping back at the seam.
    for (auto& p : profile)
        for (int i = 0; i <= kSegments; ++i) {
            Vector3 pos = Ring(i, p[0], p[1]);
            Vector3 dir = Ring(i, 1.0f, 0.0f);
            Vector3 n = Vector3(dir.x * p[2], p[3], dir.z * p[2]).normalized();
            b.Add(pos, n, {static_cast<float>(i) / kSegments, p[4]});
        }
    uint32_t row = kSegments + 1;
    // Written as r + 1 < size, because size() - 1 would wrap around for an empty profile.
    for (size_t r = 0; r + 1 < profile.size(); ++r)
        for (int i = 0; i < kSegments; ++i) {
            uint32_t a = first + static_cast<uint32_t>(r) * row + i, c = a + row;
            // The averaged normal of two opposite corners tells Tri() which side is outward.
            Vector3 out = (b.n[a] + b.n[c + 1]).normalized();
            if (profile[r][0] > 1e-6f || profile[r + 1][0] > 1e-6f) {
                // Where a ring shrinks to a point, the triangle with its edge on that ring has no
                // area and is left out. The cone's tip has radius 0, so each side segment yields
                // one triangle, not two.
                if (b.v[a].x != b.v[a + 1].x || b.v[a].z != b.v[a + 1].z) b.Tri(a, a + 1, c + 1, out);
                if (b.v[c].x != b.v[c + 1].x || b.v[c].z != b.v[c + 1].z) b.Tri(a, c + 1, c, out);
            }
        }
}

// Adds its own vertices instead of reusing the side's rim, because the flat end needs a different
// normal. At radius 0.5 the texture coordinates span 0 to 1.
void Cap(Builder& b, float radius, float y, Vector3 normal) {
    uint32_t centre = b.Add({0, y, 0}, normal, {0.5f, 0.5f});
    uint32_t first = static_cast<uint32_t>(b.v.size());
    for (int i = 0; i <= kSegments; ++i) {
        Vector3 p = Ring(i, radius, y);
        b.Add(p, normal, {0.5f + p.x, 0.5f + p.z});
    }
    for (int i = 0; i < kSegments; ++i) b.Tri(centre, first + i, first + i + 1, normal);
}

std::shared_ptr<Mesh> Sphere() {
    Builder b;
    std::vector<std::array<float, 5>> profile;
    for (int r = 0; r <= kRings; ++r) {
        float phi = Mathf::PI * static_cast<float>(r) / kRings;  // 0 at the bottom pole
        float y = -std::cos(phi), rad = std::sin(phi);
        profile.push_back({rad * 0.5f, y * 0.5f, rad, y, static_cast<float>(r) / kRings});
    }
    Lathe(b, profile);
    return b.Finish("Sphere");
}

std::shared_ptr<Mesh> Cylinder() {
    Builder b;
    // Two rings suffice for the straight wall; the normals point purely outward, with no y part.
    Lathe(b, {{0.5f, -1.0f, 1, 0, 0}, {0.5f, 1.0f, 1, 0, 1}});
    Cap(b, 0.5f, 1.0f, Vector3::up());
    Cap(b, 0.5f, -1.0f, Vector3::down());
    return b.Finish("Cylinder");
}

std::shared_ptr<Mesh> Capsule() {
    Builder b;
    std::vector<std::array<float, 5>> profile;
    // Each half circle gets half + 1 rings. The last bottom ring at y = -0.5 and the first top
    // ring at y = 0.5 share radius 0.5, so Lathe() joins them into the straight wall, whose v runs
    // from 0.25 to 0.75.
    const int half = kRings / 2;
    for (int r = 0; r <= half; ++r) {  // bottom hemisphere
        float phi = 0.5f * Mathf::PI * static_cast<float>(r) / half;
        float y = -std::cos(phi), rad = std::sin(phi);
        profile.push_back({rad * 0.5f, -0.5f + y * 0.5f, rad, y, 0.25f * r / half});
    }
    for (int r = 0; r <= half; ++r) {  // top hemisphere
        float phi = 0.5f * Mathf::PI + 0.5f * Mathf::PI * static_cast<float>(r) / half;
        float y = -std::cos(phi), rad = std::sin(phi);
        profile.push_back({rad * 0.5f, 0.5f + y * 0.5f, rad, y, 0.75f + 0.25f * r / half});
    }
    Lathe(b, profile);
    return b.Finish("Capsule");
}

std::shared_ptr<Mesh> Cone() {
    Builder b;
    // Side normals lean up by the slope: radius 0.5 over height 1.
    Lathe(b, {{0.5f, -0.5f, 1.0f, 0.5f, 0}, {0.0f, 0.5f, 1.0f, 0.5f, 1}});
    Cap(b, 0.5f, -0.5f, Vector3::down());
    return b.Finish("Cone");
}

}  // namespace

// The caller gets a mesh of its own and may edit it; None gives null.
std::shared_ptr<Mesh> Primitives::Build(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Box: return Box();
        case PrimitiveType::Sphere: return Sphere();
        case PrimitiveType::Cylinder: return Cylinder();
        case PrimitiveType::Capsule: return Capsule();
        case PrimitiveType::Cone: return Cone();
        case PrimitiveType::Plane: return Plane(10.0f, "Plane");
        case PrimitiveType::Quad: return Quad();
        case PrimitiveType::None: break;
    }
    return nullptr;
}

std::shared_ptr<Mesh> Primitives::Get(PrimitiveType type) {
    static std::mutex mutex;
    static std::shared_ptr<Mesh> cache[8];
    int i = static_cast<int>(type);
    // Rejects None and values outside the enum before they are used as an array index.
    if (i <= 0 || i >= 8) return nullptr;
    std::lock_guard lock(mutex);
    // Built on first request under the lock, so simultaneous callers receive the same mesh.
    // Changes to it show up for all its users.
    if (!cache[i]) cache[i] = Build(type);
    return cache[i];
}

// Indexed by the enum's numeric value, so the order must match PrimitiveType.
static const char* const kNames[] = {"None", "Box", "Sphere", "Cylinder", "Capsule", "Cone", "Plane", "Quad"};

// Needs an exact match, including case; unknown names give None.
PrimitiveType Primitives::FromName(const std::string& name) {
    for (int i = 1; i < 8; ++i)
        if (name == kNames[i]) return static_cast<PrimitiveType>(i);
    return PrimitiveType::None;
}

const char* Primitives::Name(PrimitiveType type) {
    int i = static_cast<int>(type);
    // The range check keeps a value cast from a bad number from reading past the table.
    return i >= 0 && i < 8 ? kNames[i] : "None";
}

}  // namespace eng
