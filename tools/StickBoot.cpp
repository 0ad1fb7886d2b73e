// Writes content/meshes/stickBoot.mesh.json: the rubber boot round the foot of
// an on-screen stick's model, a ribbed dome open at the top (the rod passes
// through) and at the bottom (the plate hides it), with four blend shapes in
// the order the circle stick drives them (right, left, down, up): each bulges
// the rubber on one side, as a boot does where the stick leans into it.
//   build/dev/tools/stick_boot content/meshes/stickBoot.mesh.json
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "MeshJson.h"

namespace {

using meshjson::V;

constexpr int kSides = 24;
constexpr int kRings = 15;
constexpr float kBaseRadius = 0.5f;  // the unit sphere's size, so the boot takes the sphere's place
constexpr float kTopRadius = 0.14f;
constexpr float kBottom = -0.1f;
constexpr float kTop = 0.45f;
constexpr int kRibs = 3;
constexpr float kRibDepth = 0.05f;  // of the radius
constexpr float kBulge = 0.3f;  // a full shape pushes the rubber out by this much of the unit size
constexpr float kPi = 3.14159265f;

float Radius(float t) {
    float dome = kTopRadius + (kBaseRadius - kTopRadius) * std::pow(std::max(0.0f, std::cos(t * kPi / 2)), 0.8f);
    return dome * (1.0f - kRibDepth * 0.5f * (1.0f - std::cos(t * kRibs * 2 * kPi)));
}

}  // namespace

int main(int argc, char** argv) {
    const char* output = meshjson::OutputPath(argc, argv);
    if (!output) return 2;
    std::vector<V> vertices, normals;
    std::vector<float> ringT;
    for (int r = 0; r < kRings; ++r) {
        float t = static_cast<float>(r) / (kRings - 1);
        float radius = Radius(t);
        // The profile's slope gives the normal's tilt.
        float dt = 1.0f / (kRings - 1);
        float dr = Radius(std::min(1.0f, t + dt * 0.5f)) - Radius(std::max(0.0f, t - dt * 0.5f));
        float dy = (kTop - kBottom) * dt;
        float ny = -dr, nr = dy;
        float len = std::sqrt(ny * ny + nr * nr);
        ny /= len;
        nr /= len;
        for (int s = 0; s < kSides; ++s) {
            float a = 2.0f * kPi * s / kSides;
            vertices.push_back({std::cos(a) * radius, kBottom + t * (kTop - kBottom), std::sin(a) * radius});
            normals.push_back({std::cos(a) * nr, ny, std::sin(a) * nr});
            ringT.push_back(t);
        }
    }
    std::vector<int> triangles = meshjson::TubeTriangles(kRings, kSides, true);
    struct Side {
        const char* name;
        float x, z;
    };
    const Side sides[] = {{"Right", 1, 0}, {"Left", -1, 0}, {"Down", 0, -1}, {"Up", 0, 1}};
    std::vector<meshjson::Shape> shapes;
    for (const Side& side : sides) {
        meshjson::Shape shape{side.name, {}};
        for (size_t i = 0; i < vertices.size(); ++i) {
            float rx = vertices[i].x, rz = vertices[i].z;
            float rl = std::sqrt(rx * rx + rz * rz);
            float facing = rl > 0 ? std::max(0.0f, (rx * side.x + rz * side.z) / rl) : 0.0f;
            // Most at mid-height; the foot is held by the plate and the top by the rod.
            float w = facing * facing * std::sin(ringT[i] * kPi);
            shape.deltaVertices.push_back({normals[i].x * kBulge * w, -0.3f * kBulge * w, normals[i].z * kBulge * w});
        }
        shapes.push_back(std::move(shape));
    }
    return meshjson::Write(output, meshjson::Text(vertices, normals, triangles, shapes));
}
