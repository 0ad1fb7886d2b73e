#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/core/Vector2.h"
#include "engine/data/Reflect.h"
#include "engine/ui/RectTransform.h"

/// A pointing hand on the screen that slides back and forth while it is shown.
class LeverHandAnimation : public eng::Behaviour {
    ENG_REFLECTED(LeverHandAnimation);

public:
    /// How far each slide goes, in canvas units.
    eng::Vector2 translationAmount;
    /// Seconds per slide.
    float duration = 1.0f;

    /// Takes the first child's rectangle as the hand and remembers where it starts.
    void Awake() override;
    void OnEnable() override;
    /// Stops sliding and puts the hand back where it started, at once.
    void OnDisable() override;

    bool IsAnimationRunning() const { return isAnimationRunning; }
    eng::RectTransform* HandTransform() const { return handTransform.get(); }

private:
    eng::Sequence HandLoop();
    /// Slides from where the hand is by `offset` over `duration`; the end itself is not set.
    eng::Sequence Slide(eng::Vector2 offset);

    eng::Ref<eng::RectTransform> handTransform;
    eng::Vector2 startPos;
    bool isAnimationRunning = false;
};
