#pragma once
#include <cstdint>
#include <cstring>
#include <functional>

#include "engine/core/Vector3.h"

namespace eng::detail {

/// Exact position as a hash key: corners that share a point carry the same
/// bits, and the cutter computes every new point the same way from both sides.
struct PositionKey {
    uint32_t x, y, z;
    explicit PositionKey(Vector3 p) {
        // -0 and +0 are one point.
        if (p.x == 0) p.x = 0;
        if (p.y == 0) p.y = 0;
        if (p.z == 0) p.z = 0;
        std::memcpy(&x, &p.x, 4);
        std::memcpy(&y, &p.y, 4);
        std::memcpy(&z, &p.z, 4);
    }
    bool operator==(const PositionKey&) const = default;
};

struct PositionKeyHash {
    size_t operator()(const PositionKey& k) const {
        uint64_t h = k.x * 0x9E3779B97F4A7C15ull;
        h ^= (k.y + 0x7F4A7C15ull + (h << 6) + (h >> 2)) * 0xC2B2AE3D27D4EB4Full;
        h ^= (k.z + 0x165667B1ull + (h << 6) + (h >> 2)) * 0x27D4EB2F165667C5ull;
        return static_cast<size_t>(h ^ (h >> 29));
    }
};

}  // namespace eng::detail
