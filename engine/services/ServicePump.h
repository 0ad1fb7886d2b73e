#pragma once
#include "engine/core/WorldSystem.h"

namespace eng {

/// Steps the platform services at the start of every frame, so their
/// notifications reach the game on the main thread before Update.
class ServicePump : public WorldSystem {
public:
    int order() const override { return -50; }
    void BeginFrame() override;

    /// Makes sure the current world (if any) has a pump.
    static void Ensure();
};

}  // namespace eng
