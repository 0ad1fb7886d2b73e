#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/data/Reflect.h"
#include "engine/render/Camera.h"
#include "game/digger/IInterectable.h"

/// Turns the primary pointer's press, movement and release into calls on the
/// IInterectable under the pointer: a press on one starts a hold, every later
/// frame of the hold passes the pointer's movement on (jumps of about 32 pixels
/// or more are dropped), the release ends it.
class Raycaster : public eng::Behaviour {
    ENG_REFLECTED(Raycaster);

public:
    /// Squared pixel movement from which a frame's step is not passed on.
    static constexpr float kMaxStepSqr = 1000.0f;

    /// The camera that turns the pointer into a ray; the scene's main camera when unset.
    eng::Ref<eng::Camera> mainCam;

    void Start() override;
    void Update() override;

    /// The object being held, or null.
    IInterectable* Held() const;
    eng::Vector3 StartPoint() const { return startPoint; }
    eng::Vector3 RealesePoint() const { return realesePoint; }
    eng::Vector3 DeltaPositon() const { return deltaPositon; }

private:
    void TryStartHold(eng::Vector3 pointer);
    void StepHold(eng::Vector3 pointer);

    eng::Ref<eng::Component> _Interectable;
    eng::Vector3 startPoint;
    eng::Vector3 realesePoint;
    eng::Vector3 lastPositon;
    eng::Vector3 currentPositon;
    eng::Vector3 deltaPositon;
};
