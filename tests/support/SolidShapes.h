/*
 * Builds closed triangle meshes in code, a bumpy rock and a torus, for tests that need solid
 * shapes. Both lay points out on a grid of rings, join neighbours by index with wrap-around so
 * that no seam is left open, and hand the arrays to a Mesh that derives its normals and bounds
 * from them. Triangles are wound so that the cross product of their first two edges points out of
 * the solid.
 */
#pragma once
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Random.h"
#include "engine/render/Mesh.h"

namespace test {

/// A lumpy closed rock: a sphere of `slices` x `stacks` quads with one corner
/// at each pole, every point pushed in or out by up to `bumps` of the radius.
/// About 2 * slices * (stacks - 1) triangles, shared corners (smooth normals).
inline std::shared_ptr<eng::Mesh> RockMesh(int slices, int stacks, uint32_t seed = 1, float radius = 0.5f,
                                           float bumps = 0.2f) {
    // Needs at least 3 slices and 2 stacks, as a single stack leaves no ring for the poles to
    // join. With 8 slices and 6 stacks there are 2 + 5 * 8 = 42 points and 80 triangles.
    eng::RandomGenerator rng(seed);
    std::vector<eng::Vector3> v;
    std::vector<eng::Vector2> uv;
    std::vector<uint32_t> tri;
    const float pi = 3.14159265f;
    // With radius 0.5 and bumps 0.2 the distance from the centre lies between 0.4 and 0.6. Each
    // call advances the generator, so the order of calls is part of the shape a seed gives.
    auto jitter = [&] { return radius * (1.0f + bumps * (rng.value() * 2 - 1)); };
    v.push_back({0, jitter(), 0});
    uv.push_back({0.5f, 1});
    for (int i = 1; i < stacks; ++i) {
        float phi = pi * static_cast<float>(i) / static_cast<float>(stacks);
        for (int j = 0; j < slices; ++j) {
            float th = 2 * pi * static_cast<float>(j) / static_cast<float>(slices);
            // Drawn once and used for all three coordinates, so the point moves along its own ray
            // from the centre.
            float r = jitter();
            v.push_back({r * std::sin(phi) * std::cos(th), r * std::cos(phi), r * std::sin(phi) * std::sin(th)});
            uv.push_back({static_cast<float>(j) / slices, 1 - static_cast<float>(i) / stacks});
        }
    }
    v.push_back({0, -jitter(), 0});
    uv.push_back({0.5f, 0});
    const uint32_t bottom = static_cast<uint32_t>(v.size() - 1);
    // Rings count from 1 and the added 1 skips the top pole. Columns wrap: with 8 slices, ring(2,
    // 8) is 1 + 8 + 0 = 9, the first point of ring 2.
    auto ring = [&](int i, int j) { return static_cast<uint32_t>(1 + (i - 1) * slices + (j % slices)); };
    for (int j = 0; j < slices; ++j) tri.insert(tri.end(), {0, ring(1, j + 1), ring(1, j)});
    // Joins each ring to the one below. With 2 stacks there is nothing to join, and the two pole
    // fans meet at the single ring.
    for (int i = 1; i + 1 < stacks; ++i)
        for (int j = 0; j < slices; ++j) {
            tri.insert(tri.end(), {ring(i, j), ring(i, j + 1), ring(i + 1, j + 1)});
            tri.insert(tri.end(), {ring(i, j), ring(i + 1, j + 1), ring(i + 1, j)});
        }
    for (int j = 0; j < slices; ++j) tri.insert(tri.end(), {bottom, ring(stacks - 1, j), ring(stacks - 1, j + 1)});
    auto mesh = std::make_shared<eng::Mesh>();
    mesh->name = "Rock";
    mesh->SetVertices(std::move(v));
    mesh->SetUV(std::move(uv));
    mesh->SetTriangles(std::move(tri));
    // Must follow the vertices and triangles, since normals are worked out from both.
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

/// A closed ring around the y axis (a cut across the axis makes a cap with a hole).
inline std::shared_ptr<eng::Mesh> TorusMesh(float major = 0.5f, float minor = 0.2f, int around = 24, int tube = 12) {
    // Keep minor below major, or the hole closes. The defaults give 24 * 12 = 288 points and 576
    // triangles, with a hole of radius 0.3 and an outer radius of 0.7.
    std::vector<eng::Vector3> v;
    std::vector<uint32_t> tri;
    const float pi = 3.14159265f;
    for (int i = 0; i < around; ++i)
        for (int j = 0; j < tube; ++j) {
            float a = 2 * pi * i / around, b = 2 * pi * j / tube;
            float r = major + minor * std::cos(b);
            v.push_back({r * std::cos(a), minor * std::sin(b), r * std::sin(a)});
        }
    // Wraps in both directions, so at(24, 12) is point 0 with the defaults and the ring closes on
    // itself.
    auto at = [&](int i, int j) { return static_cast<uint32_t>((i % around) * tube + (j % tube)); };
    for (int i = 0; i < around; ++i)
        for (int j = 0; j < tube; ++j) {
            tri.insert(tri.end(), {at(i, j), at(i, j + 1), at(i + 1, j + 1)});
            tri.insert(tri.end(), {at(i, j), at(i + 1, j + 1), at(i + 1, j)});
        }
    auto mesh = std::make_shared<eng::Mesh>();
    mesh->name = "Torus";
    mesh->SetVertices(std::move(v));
    mesh->SetTriangles(std::move(tri));
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

}  // namespace test
