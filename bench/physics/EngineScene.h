/*
 * Creates the ground and the boxes as game objects with terrain, collider and rigid body
 * components, from the same Field and Box numbers the bare world takes. The benchmarks construct
 * an eng::World first, then call MakeEngineTerrain and MakeEngineBoxes, and tick the world to step
 * the scene.
 */
#pragma once
// The shared scenery built through the engine's components.
#include <memory>
#include <vector>

#include "BenchScene.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Terrain.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/TerrainData.h"

namespace benchscene {

/// Listens for landings, so that contact reports are part of what is measured.
class LandingCounter final : public eng::Component {
public:
    // One total for the whole process, never reset: it adds contact points, not landings, so a box
    // that reports four points adds 4.
    static inline long long landings = 0;
    void OnCollisionEnter(const eng::Collision& c) override { landings += c.contactCount(); }
};

inline eng::Terrain* MakeEngineTerrain(const Field& field) {
    auto data = std::make_shared<eng::TerrainData>();
    data->SetHeightmapResolution(field.resolution);
    data->SetSize({field.side, Field::kHeightRange, field.side});
    eng::HeightBlock block(field.resolution, field.resolution);
    block.values = field.Heights();
    data->SetHeights(0, 0, block);
    eng::GameObject* go = eng::GameObject::Create("ground");
    // The terrain is placed by its corner, not its centre: a 128 m field starts at (-64, 0, -64).
    go->transform()->SetPosition({field.cornerX(), 0, field.cornerZ()});
    auto* terrain = go->AddComponent<eng::Terrain>();
    terrain->terrainData = data;
    go->AddComponent<eng::TerrainCollider>();
    return terrain;
}

inline std::vector<eng::Rigidbody*> MakeEngineBoxes(const std::vector<Box>& boxes, bool listen) {
    std::vector<eng::Rigidbody*> out;
    for (const Box& b : boxes) {
        eng::GameObject* go = eng::GameObject::Create("box");
        go->transform()->SetPosition({b.x, b.y, b.z});
        auto* rb = go->AddComponent<eng::Rigidbody>();
        // Matches the zero angular damping of the bodies in BareBullet.
        rb->angularDrag = 0;
        go->AddComponent<eng::BoxCollider>()->size = {kBoxSize, kBoxSize, kBoxSize};
        if (listen) go->AddComponent<LandingCounter>();
        out.push_back(rb);
    }
    return out;
}

}  // namespace benchscene
