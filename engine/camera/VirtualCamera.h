#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/data/Reflect.h"

namespace eng {

/// A candidate view: its own transform is the pose the main camera takes
/// while it is live. Of the enabled virtual cameras the one of highest
/// priority is live; on a tie the one enabled last wins.
class VirtualCamera : public Behaviour {
    ENG_REFLECTED(VirtualCamera);

public:
    int priority() const { return priority_; }
    /// Takes effect on this frame's camera update.
    void SetPriority(int priority) { priority_ = priority; }

    /// True while the main camera shows (or blends towards) this view.
    bool IsLive() const;
    /// Grows with every enable; breaks priority ties in favour of the newest.
    uint64_t activationOrder() const { return activationOrder_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    int priority_ = 10;
    uint64_t activationOrder_ = 0;
};

}  // namespace eng
