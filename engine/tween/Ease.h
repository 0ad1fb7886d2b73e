#pragma once

namespace eng {

/// The standard easing functions. `Unset` means "use the default ease".
enum class Ease {
    Unset,
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
};

/// Eased value of t in [0, 1]: 0 at 0 and 1 at 1 for every ease.
float EaseValue(Ease ease, float t);
/// Name of an ease as data files write it ("OutQuad"), and back; false when unknown.
const char* EaseName(Ease ease);
bool ParseEase(const char* name, Ease& out);

}  // namespace eng
