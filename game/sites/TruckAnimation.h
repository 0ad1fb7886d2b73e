#pragma once
#include "engine/core/Component.h"
#include "engine/core/Sequence.h"
#include "engine/core/Vector3.h"
#include "engine/data/Reflect.h"

/// Drives a truck between its parking place and the pick-up point of a stage.
class TruckAnimation : public eng::Behaviour {
    ENG_REFLECTED(TruckAnimation);

public:
    /// Drives to the pick-up point (a sequence the stage sequencer starts).
    eng::Sequence SetTruckToPickUpPositionCoroutine();
    /// Drives back to the unload point with the load.
    eng::Sequence SetTruckToLoadPositionCoroutine();
    /// Lets go of the shared bar and empties the container.
    void RealeseFillBar();

    eng::Vector3 pickUpPoint{8.75f, 14.3f, 21.3f};
};
