#pragma once

namespace eng {

/// The curve a change of live camera follows.
enum class CameraBlendStyle {
    Cut,        ///< jump at once
    EaseInOut,  ///< slow start, slow end
    EaseIn,
    EaseOut,
    Linear,
};

/// How one change of live camera moves the view: a curve and a length.
struct CameraBlend {
    CameraBlendStyle style = CameraBlendStyle::EaseInOut;
    float time = 2.0f;  ///< seconds; 0 or less cuts

    /// True when this blend jumps instead of moving.
    bool IsCut() const { return style == CameraBlendStyle::Cut || time <= 0.0f; }
    /// Weight of the new camera after `elapsed` seconds, from 0 to 1.
    float Weight(float elapsed) const;
};

}  // namespace eng
