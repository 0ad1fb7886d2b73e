#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "engine/physics/Collider.h"

/// The volume over the bucket's mouth. Lumps passing in start to fall freely;
/// lumps passing out leave whatever carried them.
class CoverTrigger : public eng::Behaviour {
    ENG_REFLECTED(CoverTrigger);

public:
    /// Its own collider: a trigger while the bucket works, solid during a tool change.
    eng::Collider* Col() const { return col.get(); }

    void Awake() override;
    void OnTriggerEnter(eng::Collider* other) override;
    void OnTriggerExit(eng::Collider* other) override;

private:
    eng::Ref<eng::Collider> col;
};
