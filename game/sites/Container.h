#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"

class FillBar;
namespace eng {
class GameObject;
}

/// The bed of a truck: its trigger volume catches the lumps dropped into it,
/// keeps them, counts them into the shared progress bar and reports once when
/// it holds more than its capacity.
class Container : public eng::Behaviour {
    ENG_REFLECTED(Container);

public:
    /// Raised once, when the lump after the capacity-th arrives.
    eng::Event<> OnContainerFull;

    /// Starts a stage that fills this container up to `capacity` lumps.
    void Setup(int capacity);
    /// Forgets the shared bar; lumps are still taken and counted.
    void RealeseFillBar();
    /// Destroys the lumps held and clears the full state; the count stays.
    void CleanContainerObjects();

    bool IsFull() const { return isFull; }
    const std::vector<eng::Ref<eng::GameObject>>& ContainerObjects() const { return containerObjects; }
    int capacityValue() const { return capacity; }
    int CurrentRock() const { return currentRock; }

    void Start() override;
    void OnTriggerEnter(eng::Collider* other) override;

private:
    int capacity = 100;
    eng::Ref<FillBar> fillbar;
    int currentRock = 0;
    bool isFull = false;
    std::vector<eng::Ref<eng::GameObject>> containerObjects;
};
