/*
 * Slides a hand graphic out and back for as long as the component is enabled. Awake finds the hand
 * and its resting position, OnEnable starts HandLoop, and OnDisable stops it; without a hand
 * nothing runs.
 */
#include "game/ui/LeverHandAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

ENG_COMPONENT(LeverHandAnimation) {
    field("translationAmount", &LeverHandAnimation::translationAmount);
    field("duration", &LeverHandAnimation::duration);
}

void LeverHandAnimation::Awake() {
    if (transform()->childCount() > 0) handTransform = transform()->GetChild(0)->gameObject()->GetComponent<eng::RectTransform>();
    if (!handTransform) {
        eng::Log::Error("LeverHandAnimation " + name() + ": its first child needs a RectTransform (the hand graphic)", this);
        return;
    }
    startPos = handTransform->anchoredPosition;
}

void LeverHandAnimation::OnEnable() {
    isAnimationRunning = true;
    if (handTransform) StartSequence(HandLoop());
}

void LeverHandAnimation::OnDisable() {
    isAnimationRunning = false;
    StopAllSequences();
    // The sequence can be stopped in the middle of a slide, so the resting position is written
    // back here.
    if (handTransform) handTransform->anchoredPosition = startPos;
}

eng::Sequence LeverHandAnimation::HandLoop() {
    while (isAnimationRunning && handTransform) {
        handTransform->gameObject()->SetActive(true);
        co_await Slide(translationAmount);
        co_await eng::WaitSeconds(1.0f);
        co_await Slide(translationAmount * -1.0f);
        co_await eng::WaitSeconds(1.0f);
    }
}

eng::Sequence LeverHandAnimation::Slide(eng::Vector2 offset) {
    if (!handTransform) co_return;
    eng::Vector2 start = handTransform->anchoredPosition;
    eng::Vector2 end = start + offset;
    float elapsed = 0.0f;
    // With a duration of 1 and frames of 0.3 s the hand is placed at 0, 0.3, 0.6 and 0.9 of the
    // way, then the loop ends. A duration of zero skips the loop, and with it the division.
    while (elapsed < duration) {
        handTransform->anchoredPosition = eng::Vector2::Lerp(start, end, elapsed / duration);
        co_await eng::NextFrame();
        elapsed += eng::Time::deltaTime();
    }
}
