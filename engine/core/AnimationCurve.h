#pragma once
#include <vector>

namespace eng {

/// One key of an easing curve: value at a time with incoming and outgoing slopes.
struct Keyframe {
    float time = 0, value = 0, inTangent = 0, outTangent = 0;
    bool operator==(const Keyframe&) const = default;
};

/// A curve through keys, cubic Hermite between neighbours; clamped outside the keys.
class AnimationCurve {
public:
    std::vector<Keyframe> keys;

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> k);
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float v);

    /// Value at time t; 0 for a curve without keys.
    float Evaluate(float t) const;
    void AddKey(Keyframe k);
    int length() const { return static_cast<int>(keys.size()); }
    bool operator==(const AnimationCurve&) const = default;
};

}  // namespace eng
