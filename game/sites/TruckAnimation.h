#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/core/Vector3.h"
#include "engine/data/Reflect.h"
#include "game/sites/Container.h"

namespace eng {
class Transform;
}

/// Drives a truck between its parking place and the pick-up point of a stage
/// with turning wheels, and empties its container between stages.
class TruckAnimation : public eng::Behaviour {
    ENG_REFLECTED(TruckAnimation);

public:
    /// Where the truck waits while it is loaded (world space).
    eng::Vector3 pickUpPoint{8.75f, 14.3f, 21.3f};

    void Awake() override;

    /// Drives to the pick-up point, wheels turning backwards (a sequence the stage sequencer starts).
    eng::Sequence SetTruckToPickUpPositionCoroutine();
    /// Freezes the load, then drives back to the unload point, wheels turning forwards.
    eng::Sequence SetTruckToLoadPositionCoroutine();
    /// Lets go of the shared bar and empties the container.
    void RealeseFillBar();

    bool wheelsRunning() const { return isWheelRunning; }
    eng::Vector3 UnloadPoint() const { return unloadPoint; }
    Container* GetContainer() const { return container.get(); }
    static constexpr const char* kTweenId = "TRUCK";

private:
    eng::Sequence Drive(eng::Vector3 target, float direction);
    eng::Sequence WheelSequence(float direction);

    float duration = 1.0f;
    std::vector<eng::Ref<eng::Transform>> wheels;
    bool isWheelRunning = false;
    eng::Vector3 unloadPoint;
    eng::Ref<Container> container;
    std::string TWEENID = kTweenId;
};
