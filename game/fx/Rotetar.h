#pragma once
#include "engine/core/Component.h"
#include "engine/data/Reflect.h"

/// Spins its object about its local z axis at a constant rate.
class Rotetar : public eng::Behaviour {
    ENG_REFLECTED(Rotetar);

public:
    /// Degrees per second.
    float speed = 5.0f;

    void Update() override;
};
