#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/data/Reflect.h"

/// Passes the trigger reports of the collider beside it to whoever listens,
/// so a site can own a trigger volume on a child object.
class TriggerTarget : public eng::Behaviour {
    ENG_REFLECTED(TriggerTarget);

public:
    std::function<void(eng::Collider*)> My_OnEnter;
    std::function<void(eng::Collider*)> My_OnExit;

    void OnTriggerEnter(eng::Collider* other) override {
        if (My_OnEnter) My_OnEnter(other);
    }
    void OnTriggerExit(eng::Collider* other) override {
        if (My_OnExit) My_OnExit(other);
    }
};
