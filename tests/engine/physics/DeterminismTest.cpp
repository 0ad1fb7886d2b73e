/*
 * Checks that the simulation repeats itself exactly. RunPile builds a scene from fixed formulas in
 * a world of its own, runs it and boils the final poses down to one hash; the test runs it twice
 * and compares. No expected hash is stored, so results may differ between builds or machines
 * without failing here.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "PhysicsFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/SphereCollider.h"

using namespace eng;

namespace {

/// Builds a pile of 200 mixed bodies over a bumpy field, runs 500 steps and
/// hashes every pose bit for bit.
uint64_t RunPile() {
    World world;
    auto data = std::make_shared<TerrainData>();
    data->SetHeightmapResolution(65);
    data->SetSize({40, 6, 40});
    HeightBlock hills(65, 65);
    for (int r = 0; r < 65; ++r)
        for (int c = 0; c < 65; ++c) hills.At(r, c) = 0.3f + 0.1f * std::sin(r * 0.3f) * std::cos(c * 0.25f);
    data->SetHeights(0, 0, hills);
    GameObject* ground = GameObject::Create("ground");
    ground->transform()->SetPosition({-20, 0, -20});
    ground->AddComponent<Terrain>()->terrainData = data;
    ground->AddComponent<TerrainCollider>();

    std::vector<Transform*> bodies;
    // Everything is derived from i, never from a random source, so both runs start alike. Bodies
    // form ten columns of twenty: i = 23 starts at x = -1.7, y = 5.8, z = -3.9.
    for (int i = 0; i < 200; ++i) {
        GameObject* go = GameObject::Create("lump");
        go->transform()->SetPosition({static_cast<float>(i % 10) * 1.1f - 5, 4.0f + static_cast<float>(i / 10) * 0.9f,
                                      static_cast<float>((i * 7) % 10) * 1.1f - 5});
        go->transform()->SetEulerAngles({static_cast<float>(i * 13 % 90), static_cast<float>(i * 29 % 360), 0});
        auto* rb = go->AddComponent<Rigidbody>();
        rb->mass = 0.5f + static_cast<float>(i % 3);
        if (i % 3 == 0) go->AddComponent<SphereCollider>()->radius = 0.4f;
        else go->AddComponent<BoxCollider>()->size = {0.8f, 0.5f, 0.6f};
        bodies.push_back(go->transform());
    }
    for (int i = 0; i < 500; ++i) world.Tick(Time::fixedDeltaTime());

    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](float f) {
        uint32_t bits;
        // Hashing the bits catches differences that a float comparison would hide, such as 0
        // against -0.
        std::memcpy(&bits, &f, sizeof bits);
        // The multiply makes the result depend on order, so swapped poses change it too; unsigned
        // overflow simply wraps.
        h = (h ^ bits) * 1099511628211ull;
    };
    for (Transform* t : bodies) {
        Vector3 p = t->position();
        Quaternion q = t->rotation();
        for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) mix(f);
    }
    return h;
}

TEST(Determinism, SameSceneSamePosesBitForBit) {
    uint64_t first = RunPile();
    uint64_t second = RunPile();
    EXPECT_EQ(first, second);
}

}  // namespace
