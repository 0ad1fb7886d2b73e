/*
 * Builds a small world with one terrain object whose height and weight data tests can read and
 * write directly. The constructor sizes and fills the data first and assigns it to the Terrain
 * component last. Tests then refill the heights, tick the world in fixed steps and turn sample
 * indices into world positions.
 */
#pragma once
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Terrain.h"
#include "engine/physics/TerrainData.h"

namespace test {

/// A world with a flat "DeformableTerrain" of 65 × 65 samples over 64 × 8 × 64
/// metres, two ground layers (all weight on the first) and 64 × 64 weight cells.
class TerrainScene {
public:
    static constexpr int kResolution = 65;
    // A fraction of the terrain's height; tests read it back as 0.5 through GetNormalizedHeight.
    static constexpr float kGround = 0.5f;

    explicit TerrainScene(int resolution = kResolution) {
        eng::Log::SetQuiet(true);
        data = std::make_shared<eng::TerrainData>();
        data->SetHeightmapResolution(resolution);
        data->SetSize({64, 8, 64});
        // A weight cell lies between two neighbouring samples, so 65 samples give 64 cells a side.
        data->SetAlphamapResolution(resolution - 1);
        data->SetTerrainLayers({eng::TerrainLayer{"Grass", eng::Color::green(), "", {1, 1}},
                                eng::TerrainLayer{"Dirt", eng::Color(0.4f, 0.3f, 0.2f), "", {1, 1}}});
        Fill(kGround);
        terrainObject = eng::GameObject::Create("DeformableTerrain");
        terrain = terrainObject->AddComponent<eng::Terrain>();
        terrain->terrainData = data;
    }

    void Fill(float height) {
        // Asks the data for its resolution, so a scene built with another size is covered too.
        int r = data->heightmapResolution();
        data->SetHeights(0, 0, eng::HeightBlock(r, r, height));
    }
    void Frames(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i) world.Tick(dt);
    }
    /// World point above sample (column, row).
    eng::Vector3 PointAbove(float column, float row, float y = 0) const {
        // Only column and row are scaled by the sample spacing; y is added as given.
        eng::Vector3 s = data->heightmapScale();
        return terrainObject->transform()->position() + eng::Vector3(column * s.x, y, row * s.z);
    }

    // Members are built before the constructor body runs, so the world exists when
    // GameObject::Create is called.
    eng::World world;
    std::shared_ptr<eng::TerrainData> data;
    eng::GameObject* terrainObject = nullptr;
    eng::Terrain* terrain = nullptr;
};

}  // namespace test
