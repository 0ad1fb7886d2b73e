/*
 * Shapes linear progress into eased progress with one closed formula per ease, and converts eases
 * to and from their names. Both name functions share one table indexed by the enum's value.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <cstring>

namespace eng {
namespace {
constexpr float kPi = 3.14159265358979323846f;
}

float EaseValue(Ease ease, float t) {
    // The ends are returned exactly, because some formulas miss them: InExpo would give 2^-10,
    // about 0.001, at 0. Progress outside the range is clamped here too.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Unset:
        case Ease::Linear: return t;
        case Ease::InSine: return 1.0f - std::cos(t * kPi * 0.5f);
        case Ease::OutSine: return std::sin(t * kPi * 0.5f);
        case Ease::InOutSine: return -0.5f * (std::cos(kPi * t) - 1.0f);
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2.0f - t);
        // The InOut eases join two halves at 0.5. Here 0.25 gives 2 * 0.0625 = 0.125, and 0.75
        // gives 1 - 0.25 * 0.5 = 0.875.
        case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) * 0.5f;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1.0f - std::pow(1.0f - t, 3.0f);
        case Ease::InOutCubic: return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) * 0.5f;
        case Ease::InQuart: return t * t * t * t;
        case Ease::OutQuart: return 1.0f - std::pow(1.0f - t, 4.0f);
        case Ease::InOutQuart: return t < 0.5f ? 8.0f * t * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 4.0f) * 0.5f;
        case Ease::InExpo: return std::pow(2.0f, 10.0f * t - 10.0f);
        case Ease::OutExpo: return 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) * 0.5f : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) * 0.5f;
        case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc: return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) * 0.5f
                            : (std::sqrt(1.0f - std::pow(-2.0f * t + 2.0f, 2.0f)) + 1.0f) * 0.5f;
    }
    return t;
}

namespace {
// Must keep the order and length of the Ease enum, since the position is the enum value; a new
// ease needs its entry at the same place.
const char* const kNames[] = {"Unset",     "Linear",   "InSine",    "OutSine",  "InOutSine", "InQuad",    "OutQuad",
                              "InOutQuad", "InCubic",  "OutCubic",  "InOutCubic", "InQuart", "OutQuart",  "InOutQuart",
                              "InExpo",    "OutExpo",  "InOutExpo", "InCirc",   "OutCirc",   "InOutCirc"};
}

const char* EaseName(Ease ease) { return kNames[static_cast<int>(ease)]; }

// The match is case-sensitive, and `out` keeps its old value when the name is unknown. "Unset" is
// accepted as well.
bool ParseEase(const char* name, Ease& out) {
    for (int i = 0; i < static_cast<int>(sizeof(kNames) / sizeof(kNames[0])); ++i)
        if (std::strcmp(kNames[i], name) == 0) {
            out = static_cast<Ease>(i);
            return true;
        }
    return false;
}

}  // namespace eng
