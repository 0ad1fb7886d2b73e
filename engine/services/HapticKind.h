#pragma once

namespace eng {

/// The pulse kinds of the haptics layer, in the order and with the values
/// the game's own haptic kinds use.
enum class HapticKind {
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

/// Name of a kind ("MediumImpact"); "Unknown" outside the list.
const char* HapticKindName(HapticKind kind);

}  // namespace eng
