#pragma once
// The scenery every physics benchmark shares: a rolling height field and a
// grid of small boxes a little above it, built either through the engine or
// straight in Bullet, from the same numbers.
#include <cmath>
#include <vector>

namespace benchscene {

struct Box {
    float x, y, z;
};

/// Normalised height of sample (row, column) of the rolling field.
inline float Height(int row, int column) {
    return 0.3f + 0.05f * std::sin(static_cast<float>(row) * 0.1f) * std::cos(static_cast<float>(column) * 0.13f);
}

/// Field of `resolution` samples per side covering `side` metres, 10 m high, corner at (-side/2, 0, -side/2).
struct Field {
    int resolution;
    float side;
    float cornerX() const { return -side / 2; }
    float cornerZ() const { return -side / 2; }
    float step() const { return side / static_cast<float>(resolution - 1); }
    static constexpr float kHeightRange = 10.0f;
    std::vector<float> Heights() const {
        std::vector<float> h(static_cast<size_t>(resolution * resolution));
        for (int r = 0; r < resolution; ++r)
            for (int c = 0; c < resolution; ++c) h[static_cast<size_t>(r * resolution + c)] = Height(r, c);
        return h;
    }
    /// Ground height in metres at a world x, z (nearest sample; enough to place boxes).
    float GroundAt(float x, float z) const {
        int c = static_cast<int>(std::lround((x - cornerX()) / step()));
        int r = static_cast<int>(std::lround((z - cornerZ()) / step()));
        return Height(r, c) * kHeightRange;
    }
};

constexpr float kBoxSize = 0.6f;

/// `count` boxes on a 1.5 m grid around the origin, dropped from 0.5 to 1.9 m.
inline std::vector<Box> Boxes(const Field& field, int count) {
    int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    std::vector<Box> out;
    for (int i = 0; i < count; ++i) {
        float x = (static_cast<float>(i % side) - side / 2.0f) * 1.5f;
        float z = (static_cast<float>(i / side) - side / 2.0f) * 1.5f;
        out.push_back({x, field.GroundAt(x, z) + 0.5f + 0.7f * static_cast<float>(i % 3), z});
    }
    return out;
}

}  // namespace benchscene
