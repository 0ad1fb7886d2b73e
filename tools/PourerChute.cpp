// Writes content/meshes/pourerChute.mesh.json: the pourer's chute, a tapered
// rubber tube hanging along -y, with three blend shapes that each swell one
// third of its length. Played in turn they push a bulge down the chute, the
// pulse of concrete being pumped through it.
//   build/dev/tools/pourer_chute content/meshes/pourerChute.mesh.json
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "MeshJson.h"

namespace {

using meshjson::V;

constexpr int kSides = 14;
constexpr int kRings = 13;
constexpr float kLength = 0.9f;
constexpr float kTopRadius = 0.16f;
constexpr float kBottomRadius = 0.11f;
constexpr float kSwell = 0.06f;  // metres a bulge adds at its middle
constexpr float kPi = 3.14159265f;

}  // namespace

int main(int argc, char** argv) {
    const char* output = meshjson::OutputPath(argc, argv);
    if (!output) return 2;
    std::vector<V> vertices, normals;
    std::vector<float> ringT;
    for (int r = 0; r < kRings; ++r) {
        float t = static_cast<float>(r) / (kRings - 1);
        float radius = kTopRadius + (kBottomRadius - kTopRadius) * t;
        for (int s = 0; s < kSides; ++s) {
            float a = 2.0f * kPi * s / kSides;
            vertices.push_back({std::cos(a) * radius, -t * kLength, std::sin(a) * radius});
            normals.push_back({std::cos(a), 0.0f, std::sin(a)});
            ringT.push_back(t);
        }
    }
    std::vector<int> triangles = meshjson::TubeTriangles(kRings, kSides, false);
    std::vector<meshjson::Shape> shapes;
    for (int shape = 0; shape < 3; ++shape) {
        // A smooth bump over one third of the length, centred on its middle.
        float centre = (shape + 0.5f) / 3.0f;
        std::vector<V> delta;
        for (size_t i = 0; i < vertices.size(); ++i) {
            float u = (ringT[i] - centre) * 3.0f;  // -0.5 .. 0.5 inside the third
            float w = std::fabs(u) < 1.0f ? 0.5f + 0.5f * std::cos(u * kPi) : 0.0f;
            delta.push_back({normals[i].x * kSwell * w, 0.0f, normals[i].z * kSwell * w});
        }
        shapes.push_back({"Pulse" + std::to_string(shape), std::move(delta)});
    }
    return meshjson::Write(output, meshjson::Text(vertices, normals, triangles, shapes));
}
