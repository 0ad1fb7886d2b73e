#pragma once

namespace Corvane::Games {

/// Kinds of haptic pulse; the values match the haptics layer's own kinds.
enum class HapticType : int {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    RigidImpact = 7,
    SoftImpact = 8,
    None = 9,
};

}  // namespace Corvane::Games
