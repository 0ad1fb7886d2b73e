#pragma once
#include <vector>

#include "engine/core/Vector3.h"

namespace eng {

/// A particle touching (or about to touch) a fluid collider in one step.
struct FluidContact {
    int particle = 0;  ///< index of the particle in the solver's list this step
    int collider = 0;  ///< index in the FluidColliderRegistry
    /// Gap between the particle's surface and the collider before the step pushed
    /// them apart, in metres: negative when it had sunk in, 0 when it touched.
    /// Double, so that thresholds such as 0.01 compare exactly as written.
    double distance = 0.0;
    Vector3 point;   ///< on the collider's surface
    Vector3 normal;  ///< out of the collider
};

/// Every contact of one solver step, in particle order.
struct FluidContactReport {
    long long step = 0;
    std::vector<FluidContact> contacts;
};

}  // namespace eng
