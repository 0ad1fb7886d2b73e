/*
 * Runs one xorshift step for both the global source and the separate generators, so equal seeds
 * give equal draws in either. Each draw, integer, float or ranged, moves the state on by exactly
 * one step, so adding or reordering calls changes what later callers get. Putting back a saved
 * state replays the same draws.
 */
#include "engine/core/Random.h"

namespace eng {
namespace {

Random::State Seeded(uint32_t seed) {
    // Spread the seed over the state with the multiplier of a classic LCG.
    Random::State s;
    s.s0 = seed;
    s.s1 = s.s0 * 1812433253u + 1u;
    s.s2 = s.s1 * 1812433253u + 1u;
    s.s3 = s.s2 * 1812433253u + 1u;
    if ((s.s0 | s.s1 | s.s2 | s.s3) == 0) s.s3 = 1;
    return s;
}

uint32_t Next(Random::State& s) {
    uint32_t t = s.s0 ^ (s.s0 << 11);
    s.s0 = s.s1;
    s.s1 = s.s2;
    s.s2 = s.s3;
    s.s3 = s.s3 ^ (s.s3 >> 19) ^ t ^ (t >> 8);
    return s.s3;
}

// The 64-bit span keeps hi - lo from overflowing on wide ranges. With lo = -2, hi = 3 and r = 7
// the span is 5 and the result is -2 + 7 % 5 = 0.
int RangeOf(uint32_t r, int lo, int hi) {
    if (hi <= lo) return lo;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
    return static_cast<int>(lo + static_cast<int64_t>(r % span));
}

Random::State g_state = Seeded(0);

}  // namespace

void Random::InitState(uint32_t seed) { g_state = Seeded(seed); }
uint32_t Random::NextUInt() { return Next(g_state); }
float Random::value() { return static_cast<float>(Next(g_state) & 0x7FFFFF) / static_cast<float>(0x7FFFFF); }
int Random::Range(int lo, int hi) { return RangeOf(Next(g_state), lo, hi); }
float Random::Range(float lo, float hi) { return lo + (hi - lo) * value(); }
Random::State Random::state() { return g_state; }
void Random::SetState(State s) { g_state = s; }

RandomGenerator::RandomGenerator(uint32_t seed) : state(Seeded(seed)) {}
uint32_t RandomGenerator::NextUInt() { return Next(state); }
int RandomGenerator::Range(int lo, int hi) { return RangeOf(Next(state), lo, hi); }
float RandomGenerator::value() { return static_cast<float>(Next(state) & 0x7FFFFF) / static_cast<float>(0x7FFFFF); }

}  // namespace eng
