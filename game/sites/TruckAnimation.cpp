/*
 * Moves the truck between two points with a tween while a parallel sequence turns the wheels. Both
 * public drives go through Drive, and the shared running flag ties the two together: the tween's
 * completion clears it and the wheel loop then ends.
 */
#include "game/sites/TruckAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"
#include "game/sites/Container.h"

namespace {
// The step is per frame, not per second: 60 frames a second turn a wheel 300 degrees.
constexpr float kWheelDegreesPerFrame = 5.0f;
}  // namespace

void TruckAnimation::Awake() {
    // The truck's position at this moment becomes the return target, so it must already stand at
    // its parking place.
    unloadPoint = transform()->position();
    container = GetComponent<Container>();
}

eng::Sequence TruckAnimation::WheelSequence(float direction) {
    while (isWheelRunning) {
        for (const auto& wheel : wheels)
            if (wheel) wheel->Rotate({direction * kWheelDegreesPerFrame, 0.0f, 0.0f});
        co_await eng::NextFrame();
    }
}

eng::Sequence TruckAnimation::Drive(eng::Vector3 target, float direction) {
    // Must be set before the wheel sequence starts, or its loop would end at once.
    isWheelRunning = true;
    StartSequence(WheelSequence(direction));
    eng::Tweener drive = eng::Tween::Move(transform(), target, duration).SetId(TWEENID).OnComplete([this] {
        isWheelRunning = false;
    });
    co_await eng::WaitFor(drive);
}

eng::Sequence TruckAnimation::SetTruckToPickUpPositionCoroutine() { return Drive(pickUpPoint, -1.0f); }

eng::Sequence TruckAnimation::SetTruckToLoadPositionCoroutine() {
    // The load rides along instead of sliding off the bed.
    if (container)
        for (const auto& go : container->ContainerObjects())
            if (go)
                if (auto* rb = go->GetComponent<eng::Rigidbody>()) rb->isKinematic = true;
    // This method is not itself a coroutine, so the load is frozen at the call, before the
    // returned drive runs.
    return Drive(unloadPoint, 1.0f);
}

void TruckAnimation::RealeseFillBar() {
    if (!container) return;
    container->RealeseFillBar();
    container->CleanContainerObjects();
}

ENG_COMPONENT(TruckAnimation) {
    field("duration", &TruckAnimation::duration);
    field("wheels", &TruckAnimation::wheels);
    field("pickUpPoint", &TruckAnimation::pickUpPoint);
    field("TWEENID", &TruckAnimation::TWEENID);
}
