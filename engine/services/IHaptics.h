#pragma once
#include "engine/services/HapticKind.h"
#include "engine/services/HapticOptions.h"

namespace eng {

/// The haptics library: an engine to start and release, and single pulses.
class IHaptics {
public:
    virtual ~IHaptics() = default;
    virtual void InitializeEngine() = 0;
    virtual void ReleaseEngine() = 0;
    /// Plays one pulse; does nothing on a device without haptics.
    virtual void Play(HapticKind kind, const HapticOptions& options = {}) = 0;
    /// Pulses requested since start, whether a device played them or not.
    virtual int pulseCount() const = 0;
    /// Pulses of one kind requested since start.
    virtual int pulseCount(HapticKind kind) const = 0;
};

}  // namespace eng
