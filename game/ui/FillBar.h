#pragma once
#include "engine/core/AnimationCurve.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "engine/ui/Image.h"

/// The progress bar of a stage's goal: fed absolute amounts, it fills and
/// tints from start to end and raises OnComplate once per set-up when full.
class FillBar : public eng::Behaviour {
    ENG_REFLECTED(FillBar);

public:
    /// Raised once when the bar becomes full; never cleared by the bar.
    eng::Event<> OnComplate;

    /// Starts a new run that counts `maxValue` as full; fill and tint go back to their start.
    void SetupFillBar(float maxValue);
    /// Reports progress in the unit of `maxValue`; ignored before a set-up and once full.
    void UpdateFillBar(float value);
    /// The bar's background (its child "BackGround"); other parts show and hide the bar through it.
    eng::Transform* Bg();
    /// True once the bar has completed since the last set-up.
    bool filled() const { return isFill; }

    void Awake() override;
    void Start() override;

private:
    void Show(float fill, eng::Color tint);

    eng::Ref<eng::Image> fillBar;
    bool isFill = false;
    float startFillAmount = 0.0f;
    float endtFillAmount = 1.0f;
    eng::Ref<eng::Transform> bg;
    eng::Color startColor{1, 0, 0, 1};
    eng::Color endColor{0, 1, 0, 1};
    eng::AnimationCurve animationCurve = eng::AnimationCurve::Linear(0, 0, 1, 1);
    float maxValue = 0.0f;
};
