#pragma once
#include <optional>
#include <vector>

namespace eng {

/// How the 3-D picture's resolution is chosen: a fixed scale of the window,
/// or a scale picked each second to hold a frame rate. The UI is always drawn
/// at the window's full size.
struct ResolutionSettings {
    static constexpr float kMinScale = 0.5f;
    static constexpr float kMaxScale = 1.0f;
    bool dynamic = false;
    float fixedScale = 1.0f;  ///< used while not dynamic
    int targetFps = 60;       ///< what the dynamic scale aims for
};

/// Values given on the command line; each one it holds wins over the player's settings file.
struct ResolutionOverrides {
    std::optional<bool> dynamic;
    std::optional<float> fixedScale;
    std::optional<int> targetFps;
};

/// The player's "graphics" section of the settings file ("renderScale",
/// "dynamicResolution", "targetFps") with the overrides on top; a value out
/// of range is reported (naming the file and key) and clamped.
ResolutionSettings ReadResolutionSettings(const ResolutionOverrides& overrides);

/// Picks the 3-D scene's render scale once a second from the frame times of
/// that second: lower when the typical frame misses the target, higher when
/// it is well inside it, in steps of 0.05 between 0.5 and 1.0. Pixels cost
/// by area, so a frame `r` times too slow asks for a scale 1/sqrt(r) smaller.
class DynamicResolution {
public:
    static constexpr float kStep = 0.05f;
    static constexpr float kWindowSeconds = 1.0f;

    /// Starts over with `s`: at its fixed scale, or at full scale when dynamic.
    void Configure(const ResolutionSettings& s);
    /// One frame's wall time in seconds; true when the scale changed because of it.
    bool AddFrame(float seconds);
    float scale() const { return scale_; }
    const ResolutionSettings& settings() const { return settings_; }

private:
    ResolutionSettings settings_;
    float scale_ = 1.0f;
    float windowTime_ = 0;
    std::vector<float> frames_;
};

}  // namespace eng
