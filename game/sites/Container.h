#pragma once
#include "engine/core/Component.h"
#include "engine/data/Reflect.h"

/// The bed of a truck: catches the lumps dropped into it and counts them.
class Container : public eng::Behaviour {
    ENG_REFLECTED(Container);

public:
    /// Starts a stage that fills this container up to `capacity` lumps.
    void Setup(int capacity);
    int capacityValue() const { return capacity; }

private:
    int capacity = 100;
};
