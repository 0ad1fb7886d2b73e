#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"

class FillBar;
class SingleDeformer;
class TriggerTarget;

/// A hole to fill with clay lumps. Every fresh lump that falls in vanishes in
/// a puff of dust with a shake and a heavy pulse, and buys the hole's single
/// deformer a moment of raising the ground where it landed; the hole's own bar
/// counts the lumps up to `capacity`.
class FillArea : public eng::Behaviour {
    ENG_REFLECTED(FillArea);

public:
    /// Seconds of raising each lump buys.
    static constexpr float kRaiseTimePerLump = 0.05f;

    int capacity = 200;
    /// Raised once, when the hole has received `capacity` lumps.
    eng::Event<> OnComplate;

    bool IsComplate() const { return isComplate; }
    int CurrentRock() const { return currentRock; }
    float CurrentTime() const { return currentTime; }
    FillBar* Bar() const { return fillbar.get(); }

    void Start() override;
    void Update() override;
    /// A collider entered the hole's trigger volume.
    void OnRockEnter(eng::Collider* other);

private:
    eng::Ref<TriggerTarget> _triggerTarget;
    eng::Ref<SingleDeformer> singleDeformer;
    eng::Ref<FillBar> fillbar;
    float currentTime = 0.0f;
    int currentRock = 0;
    bool isComplate = false;
};
