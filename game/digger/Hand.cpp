/*
 * Keeps one tool of the digger's hand visible and slides the hand between limit transforms. Start
 * must run before the rate calls SetXZPosition and SetYPosition, because it derives the travel
 * directions they multiply by value and frame time. The limit positions themselves are read again
 * on each move, so the clamping follows limits that shift later while the speed does not. Moves
 * first pass HasXZLimits or HasYLimits, which turn a hand without limits into one that logs and
 * stays put.
 */
#include "game/digger/Hand.h"

#include <string>

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "game/digger/Digger.h"

ENG_COMPONENT(Hand) {
    field("minimumLocalXZArmTransform", &Hand::minimumLocalXZArmTransform);
    field("maximumLocalXZArmTransform", &Hand::maximumLocalXZArmTransform);
    field("minimumLocalYArmTransform", &Hand::minimumLocalYArmTransform);
    field("maximumLocalYArmTransform", &Hand::maximumLocalYArmTransform);
    field("handList", &Hand::handList);
    field("selectedHandIndex", &Hand::selectedHandIndex);
}

void Hand::Start() {
    // Hiding the whole list first means the tools' active states saved in the scene do not matter;
    // empty slots are skipped.
    for (auto& tool : handList)
        if (tool) tool->gameObject()->SetActive(false);
    if (selectedHandIndex >= 0 && selectedHandIndex < static_cast<int>(handList.size())) {
        selectedHand = handList[selectedHandIndex];
        if (selectedHand) selectedHand->gameObject()->SetActive(true);
    } else {
        eng::Log::Error("Hand " + name() + ": selectedHandIndex " + std::to_string(selectedHandIndex) +
                            " is outside handList (" + std::to_string(handList.size()) + " tools)",
                        this);
    }

    if (HasXZLimits()) {
        eng::Vector3 mn = minimumLocalXZArmTransform->localPosition();
        eng::Vector3 mx = maximumLocalXZArmTransform->localPosition();
        // The direction is the full span, not a unit vector, so a rate of 1 crosses it in one
        // second. With x limits -1 and 3 the span is 4, and a rate of 0.5 over a 0.02 s frame
        // moves the hand 0.04.
        xZMovementDir = {mx.x - mn.x, 0.0f, mx.z - mn.z};
    }
    if (HasYLimits()) {
        eng::Vector3 mn = minimumLocalYArmTransform->localPosition();
        eng::Vector3 mx = maximumLocalYArmTransform->localPosition();
        // Lift runs along local z, so x and y of the lift limits play no part.
        yMovementDir = {0.0f, 0.0f, mx.z - mn.z};
    }
}

void Hand::SetNewHand(int index) {
    // The check comes before any change, so after a throw the old tool is still selected and
    // shown.
    if (index < 0 || index >= static_cast<int>(handList.size()))
        throw eng::ArgumentOutOfRangeException("index", "Tool slot " + std::to_string(index) + " is outside the hand's " +
                                                            std::to_string(handList.size()) + " tools");
    // No old tool exists when Start found a bad index or the slot was empty. Choosing the current
    // slot again hides its tool, clears its IsActive and shows it once more.
    if (HandDefault* old = selectedHand.get()) {
        old->gameObject()->SetActive(false);
        old->SetIsActive(false);
    }
    selectedHandIndex = index;
    selectedHand = handList[index];
    if (selectedHand) selectedHand->gameObject()->SetActive(true);
}

void Hand::SetXZPosition(float value) {
    if (!HasXZLimits()) return;
    eng::Vector3 p = transform()->localPosition() + xZMovementDir * value * eng::Time::deltaTime();
    eng::Vector3 mn = minimumLocalXZArmTransform->localPosition();
    eng::Vector3 mx = maximumLocalXZArmTransform->localPosition();
    // Maximum first, then minimum: with crossed limits the minimum wins.
    if (p.x > mx.x) p.x = mx.x;
    // With a minimum of 2 and a maximum of 1, an x of 1.5 becomes 1 above and then 2 here.
    if (p.x < mn.x) p.x = mn.x;
    if (p.z > mx.z) p.z = mx.z;
    if (p.z < mn.z) p.z = mn.z;
    transform()->SetLocalPosition(p);
}

void Hand::SetXZPositionByValue(float value) {
    if (!HasXZLimits()) return;
    // Unlike SetXZPosition, which leaves y alone, this takes all three coordinates from the limits
    // and needs neither frame time nor the directions from Start.
    transform()->SetLocalPosition(eng::Vector3::Lerp(minimumLocalXZArmTransform->localPosition(),
                                                     maximumLocalXZArmTransform->localPosition(), value));
}

void Hand::SetYPosition(float value) {
    if (!HasYLimits()) return;
    eng::Vector3 p = transform()->localPosition() + yMovementDir * (eng::Time::deltaTime() * value);
    float mx = maximumLocalYArmTransform->localPosition().z;
    float mn = minimumLocalYArmTransform->localPosition().z;
    if (p.z > mx) p.z = mx;
    if (p.z < mn) p.z = mn;
    transform()->SetLocalPosition(p);
}

float Hand::GetLerpedYValue() const {
    if (!HasYLimits()) return 0.0f;
    float z = transform()->localPosition().z;
    float mx = maximumLocalYArmTransform->localPosition().z;
    float mn = minimumLocalYArmTransform->localPosition().z;
    // Equal limits would divide zero by zero below.
    if (mn == mx) return 0.0f;
    // Both differences are taken from the maximum, which makes the scale run downwards: with a
    // maximum of 2 and a minimum of -2, z = 1 gives -1 / -4 = 0.25.
    return eng::Mathf::Clamp01((z - mx) / (mn - mx));
}

void Hand::Setup(Digger* owner) { digger = owner; }

// Distance off the line does not count: from (0,0,0) to (4,0,0), the point (1,5,0) gives 4 / 16 =
// 0.25. Points before a give negative results, points past b more than 1.
float Hand::InverseLerp(eng::Vector3 a, eng::Vector3 b, eng::Vector3 value) {
    eng::Vector3 ab = b - a;
    float length2 = eng::Vector3::Dot(ab, ab);
    // A line of no length has no parameter; 0 instead of a NaN that would spread.
    return length2 > 0.0f ? eng::Vector3::Dot(value - a, ab) / length2 : 0.0f;
}

bool Hand::HasXZLimits() const {
    if (minimumLocalXZArmTransform && maximumLocalXZArmTransform) return true;
    // Once per hand: the rate calls come every frame.
    if (!missingLimitsLogged) eng::Log::Error("Hand " + name() + ": minimumLocalXZArmTransform and maximumLocalXZArmTransform must both be set", this);
    // The flag is mutable so that this const check can set it, and HasYLimits shares it.
    missingLimitsLogged = true;
    return false;
}

bool Hand::HasYLimits() const {
    if (minimumLocalYArmTransform && maximumLocalYArmTransform) return true;
    // Once per hand: the rate calls come every frame.
    if (!missingLimitsLogged) eng::Log::Error("Hand " + name() + ": minimumLocalYArmTransform and maximumLocalYArmTransform must both be set", this);
    missingLimitsLogged = true;
    return false;
}
