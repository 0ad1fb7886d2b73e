/*
 * Builds the shapes and particle blocks that the fluid tests share and steps a simulation at a
 * fixed rate. Box gives each shape an index, which contact reports return as the collider;
 * Container uses 1 to 6 for its sides. The shapes are plain values, and the caller passes the same
 * list to each step.
 */
#pragma once
#include <memory>
#include <vector>

#include "engine/fluid/FluidShape.h"
#include "engine/fluid/FluidSimulation.h"
#include "engine/physics/HeightBlock.h"
#include "engine/physics/TerrainData.h"

namespace fluid_test {

using eng::Vector3;

inline eng::FluidShape Box(Vector3 center, Vector3 size, int index = 1,
                           eng::Quaternion rotation = eng::Quaternion::identity()) {
    eng::ColliderShape s;
    s.kind = eng::ColliderShape::Kind::Box;
    s.size = size;
    eng::FluidShape f = eng::FluidShape::Make(s, center, rotation, Vector3::one());
    f.index = index;
    return f;
}

/// A closed (or open-topped) box of walls 0.2 thick around the inside [lo, hi].
inline std::vector<eng::FluidShape> Container(Vector3 lo, Vector3 hi, bool lid) {
    const float t = 0.2f;
    Vector3 c = (lo + hi) * 0.5f, s = hi - lo;
    // Floor, lid and the two x walls reach past the inside by t at both ends and the z walls fit
    // between them, so no corner is open. For an inside from 0 to 1 the floor spans -0.2 to 1.2.
    // Keep the floor first: a test takes element 0 as the floor.
    std::vector<eng::FluidShape> walls = {
        Box({c.x, lo.y - t / 2, c.z}, {s.x + 2 * t, t, s.z + 2 * t}, 1),
        Box({lo.x - t / 2, c.y, c.z}, {t, s.y, s.z + 2 * t}, 2),
        Box({hi.x + t / 2, c.y, c.z}, {t, s.y, s.z + 2 * t}, 3),
        Box({c.x, c.y, lo.z - t / 2}, {s.x, s.y, t}, 4),
        Box({c.x, c.y, hi.z + t / 2}, {s.x, s.y, t}, 5),
    };
    if (lid) walls.push_back(Box({c.x, hi.y + t / 2, c.z}, {s.x + 2 * t, t, s.z + 2 * t}, 6));
    return walls;
}

/// A block of particles one diameter apart filling [lo, hi].
inline int FillBlock(eng::FluidSimulation& sim, Vector3 lo, Vector3 hi) {
    float d = 2.0f * sim.material().particleRadius;
    int n = 0;
    // Centres start half a diameter inside lo, so the first layer just touches the walls. Layers
    // are added from the bottom up, which makes the lowest particles the oldest.
    for (float y = lo.y + d / 2; y < hi.y; y += d)
        for (float z = lo.z + d / 2; z < hi.z; z += d)
            for (float x = lo.x + d / 2; x < hi.x; x += d) {
                sim.Add({x, y, z}, Vector3::zero());
                ++n;
            }
    // Counts the calls to Add, not their results, so it matches the particles present only while
    // the budget is not reached.
    return n;
}

/// A flat height field `size` wide with its corner at `corner`, at `height` metres.
inline std::shared_ptr<eng::TerrainData> FlatTerrain(Vector3 size, float height) {
    auto data = std::make_shared<eng::TerrainData>();
    data->SetHeightmapResolution(33);
    data->SetSize(size);
    // Heights are stored as a fraction of size.y: 0.5 in a field 2 high becomes 0.25. The block
    // must have the same 33 samples a side as the resolution set above.
    data->SetHeights(0, 0, eng::HeightBlock(33, 33, height / size.y));
    return data;
}

inline void RunSteps(eng::FluidSimulation& sim, const std::vector<eng::FluidShape>& shapes, int steps,
                eng::FluidContactReport* report = nullptr) {
    // 50 steps make one second. After the loop, report describes the last step.
    for (int i = 0; i < steps; ++i) sim.Step(0.02f, shapes, report);
}

}  // namespace fluid_test
