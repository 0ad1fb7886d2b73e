#pragma once
#include <array>

#include "engine/services/IHaptics.h"

namespace eng {

/// Haptics on the first haptic device the platform reports (rumble strength
/// and length per kind); without one, pulses are only counted and logged.
class DeviceHaptics : public IHaptics {
public:
    ~DeviceHaptics() override;
    void InitializeEngine() override;
    void ReleaseEngine() override;
    void Play(HapticKind kind, const HapticOptions& options = {}) override;
    int pulseCount() const override { return total_; }
    int pulseCount(HapticKind kind) const override;

    bool hasDevice() const { return device_ != nullptr; }
    bool engineRunning() const { return running_; }

private:
    void* device_ = nullptr;  // SDL_Haptic, kept out of the header
    bool running_ = false;
    bool subsystem_ = false;
    int total_ = 0;
    std::array<int, 10> perKind_{};
};

}  // namespace eng
