#pragma once
#include <cstdint>

namespace eng {

/// The global seeded random source (xorshift128). Headless runs seed it so the
/// same input gives the same game.
class Random {
public:
    struct State {
        uint32_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
        bool operator==(const State&) const = default;
    };

    static void InitState(uint32_t seed);
    /// Uniform in [0, 1], both ends included.
    static float value();
    /// Uniform int in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    /// Uniform float in [min, max].
    static float Range(float min, float max);
    static uint32_t NextUInt();
    static State state();
    static void SetState(State s);
};

/// A small independent generator with the same algorithm, for callers that
/// must not disturb the global source.
class RandomGenerator {
public:
    explicit RandomGenerator(uint32_t seed);
    uint32_t NextUInt();
    /// Uniform int in [minInclusive, maxExclusive).
    int Range(int minInclusive, int maxExclusive);
    float value();

    Random::State state;
};

}  // namespace eng
