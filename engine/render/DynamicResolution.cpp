/*
 * Merges command line and file settings into one set of values, and steers the render scale from
 * measured frame times. AddFrame gathers a window of frames, takes the median and moves the scale
 * by whole steps, returning true only when the scale really changed. Configure discards the
 * window, so frames measured under earlier settings do not count.
 */
#include "engine/render/DynamicResolution.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/storage/Settings.h"

namespace eng {

namespace {

constexpr const char* kSection = "graphics";
constexpr int kMinFps = 10, kMaxFps = 240;

float Quantize(float scale) {
    // Rounds down to a whole step. The small addition keeps a scale already on a step from
    // dropping to the one below when the division lands just under a whole number.
    float steps = std::floor(scale / DynamicResolution::kStep + 1e-3f);
    return Mathf::Clamp(steps * DynamicResolution::kStep, ResolutionSettings::kMinScale, ResolutionSettings::kMaxScale);
}

}  // namespace

ResolutionSettings ReadResolutionSettings(const ResolutionOverrides& o) {
    ResolutionSettings s;
    s.dynamic = o.dynamic.value_or(Settings::GetBool(kSection, "dynamicResolution", s.dynamic));
    float scale = o.fixedScale.value_or(Settings::GetFloat(kSection, "renderScale", s.fixedScale));
    int fps = o.targetFps.value_or(Settings::GetInt(kSection, "targetFps", s.targetFps));
    std::string where = o.fixedScale ? std::string("--render-scale") : Settings::FilePath() + ": graphics.renderScale";
    if (scale < ResolutionSettings::kMinScale || scale > ResolutionSettings::kMaxScale) {
        float clamped = Mathf::Clamp(scale, ResolutionSettings::kMinScale, ResolutionSettings::kMaxScale);
        Log::Warning(where + " " + std::to_string(scale) + " is outside 0.5..1.0; using " + std::to_string(clamped));
        scale = clamped;
    }
    where = o.targetFps ? std::string("--target-fps") : Settings::FilePath() + ": graphics.targetFps";
    if (fps < kMinFps || fps > kMaxFps) {
        int clamped = std::clamp(fps, kMinFps, kMaxFps);
        Log::Warning(where + " " + std::to_string(fps) + " is outside " + std::to_string(kMinFps) + ".." + std::to_string(kMaxFps) +
                     "; using " + std::to_string(clamped));
        fps = clamped;
    }
    s.fixedScale = scale;
    s.targetFps = fps;
    return s;
}

void DynamicResolution::Configure(const ResolutionSettings& s) {
    settings_ = s;
    scale_ = s.dynamic ? ResolutionSettings::kMaxScale : Mathf::Clamp(s.fixedScale, ResolutionSettings::kMinScale, ResolutionSettings::kMaxScale);
    windowTime_ = 0;
    frames_.clear();
}

bool DynamicResolution::AddFrame(float seconds) {
    // Written as a negated comparison so that NaN is rejected along with zero and negative times.
    if (!settings_.dynamic || !(seconds > 0)) return false;
    // A hitch (a scene loading, the window moved) says nothing about the drawing.
    if (seconds > 0.25f) return false;
    frames_.push_back(seconds);
    windowTime_ += seconds;
    if (windowTime_ < kWindowSeconds) return false;
    // The median ignores a few slow frames that would pull up an average. Only the middle element
    // has to be in place, so a full sort is not needed.
    std::nth_element(frames_.begin(), frames_.begin() + static_cast<long>(frames_.size() / 2), frames_.end());
    float typical = frames_[frames_.size() / 2];
    frames_.clear();
    windowTime_ = 0;
    float target = 1.0f / static_cast<float>(settings_.targetFps);
    float next = scale_;
    // Between 0.8 and 1.0 of the target time neither branch runs, which keeps the scale from
    // swinging to and fro. At 60 fps, 25 ms frames at scale 1.0 ask for 0.816, which becomes 0.80.
    if (typical > target) {
        // Down at once by what the area says, at least one step.
        next = std::min(scale_ - kStep, scale_ * std::sqrt(target / typical));
    } else if (typical < 0.8f * target) {
        // Up carefully: a quarter of the way the area allows, at least one step.
        float allowed = scale_ * std::sqrt(target / typical);
        // At scale 0.6 with frames of half the target time, 0.849 is allowed; a quarter of the way
        // is 0.662, which becomes 0.65.
        next = std::max(scale_ + kStep, scale_ + 0.25f * (allowed - scale_));
        next = std::min(next, allowed);
    }
    next = Quantize(next + (next > scale_ ? 1e-3f : 0.0f));
    // At either limit the clamp gives back the present scale, so no change is reported.
    if (std::fabs(next - scale_) < 1e-4f) return false;
    scale_ = next;
    return true;
}

}  // namespace eng
