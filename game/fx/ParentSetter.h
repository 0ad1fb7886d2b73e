#pragma once
#include "engine/core/Component.h"
#include "engine/data/Reflect.h"

/// A trigger volume that frees loose lumps from whatever carries them, now
/// and then with a puff of dust.
class ParentSetter : public eng::Behaviour {
    ENG_REFLECTED(ParentSetter);

public:
    void OnTriggerEnter(eng::Collider* other) override;
};
