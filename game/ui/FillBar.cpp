/*
 * Maps an absolute amount to a fill and a tint and signals when the amount reaches the set
 * maximum. SetupFillBar has to come first, since a maximum of zero makes updates return early.
 */
#include "game/ui/FillBar.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"

ENG_COMPONENT(FillBar) {
    field("fillBar", &FillBar::fillBar);
    field("startFillAmount", &FillBar::startFillAmount);
    field("endtFillAmount", &FillBar::endtFillAmount);
    field("startColor", &FillBar::startColor);
    field("endColor", &FillBar::endColor);
    field("animationCurve", &FillBar::animationCurve);
}

void FillBar::Awake() { bg = transform()->Find("BackGround"); }

// Others may ask before this bar's own Awake has run.
eng::Transform* FillBar::Bg() {
    if (!bg) bg = transform()->Find("BackGround");
    return bg.get();
}

// Redraws the start look only, so a maximum set before Start is kept.
void FillBar::Start() { Show(startFillAmount, startColor); }

void FillBar::SetupFillBar(float maxValue_) {
    maxValue = maxValue_;
    isFill = false;
    Show(startFillAmount, startColor);
}

void FillBar::UpdateFillBar(float value) {
    if (maxValue == 0.0f || isFill) return;
    float t = value / maxValue;
    // The curve shapes the tint alone; the fill follows t directly, so 3 of 12 gives t = 0.25.
    float tint = eng::Mathf::Clamp01(animationCurve.Evaluate(t));
    Show(eng::Mathf::Lerp(startFillAmount, endtFillAmount, t), eng::Color::Lerp(startColor, endColor, tint));
    if (t >= 1.0f) {
        // Set before raising, so a listener that sets the bar up again is not overruled
        // afterwards.
        isFill = true;
        OnComplate.Raise();
    }
}

void FillBar::Show(float fill, eng::Color tint) {
    eng::Image* image = fillBar.get();
    if (!image) return;
    image->SetFillAmount(fill);
    image->color = tint;
}
