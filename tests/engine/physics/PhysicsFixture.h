#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Terrain.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/TerrainData.h"

namespace phys_test {

/// A world with a helper for the usual scenery: a flat or shaped terrain and boxes.
class PhysicsFixture : public testing::Test {
protected:
    PhysicsFixture() { eng::Layers::ResetDefaults(); }
    ~PhysicsFixture() override { eng::Layers::ResetDefaults(); }

    /// A terrain of `size` whose corner sits at `corner`, flat at `height` (normalised).
    eng::Terrain* MakeTerrain(eng::Vector3 corner = {-16, 0, -16}, eng::Vector3 size = {32, 10, 32}, float height = 0.2f,
                              int resolution = 33) {
        auto data = std::make_shared<eng::TerrainData>();
        data->SetHeightmapResolution(resolution);
        data->SetSize(size);
        data->SetHeights(0, 0, eng::HeightBlock(resolution, resolution, height));
        eng::GameObject* go = eng::GameObject::Create("DeformableTerrain");
        go->SetLayer(eng::Layers::NameToLayer("Terrain"));
        go->transform()->SetPosition(corner);
        auto* terrain = go->AddComponent<eng::Terrain>();
        terrain->terrainData = data;
        go->AddComponent<eng::TerrainCollider>();
        return terrain;
    }

    /// A box collider on a new object; with `mass` > 0 it gets a dynamic body.
    eng::BoxCollider* MakeBox(const std::string& name, eng::Vector3 position, eng::Vector3 size = {1, 1, 1}, float mass = 0) {
        eng::GameObject* go = eng::GameObject::Create(name);
        go->transform()->SetPosition(position);
        if (mass > 0) go->AddComponent<eng::Rigidbody>()->mass = mass;
        auto* box = go->AddComponent<eng::BoxCollider>();
        box->size = size;
        return box;
    }

    /// Runs `steps` frames of exactly one fixed step each.
    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) world.Tick(eng::Time::fixedDeltaTime());
    }

    eng::PhysicsWorld& physics() { return world.GetSystem<eng::PhysicsWorld>(); }

    eng::World world;
};

}  // namespace phys_test
