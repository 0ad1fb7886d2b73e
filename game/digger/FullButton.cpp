/*
 * Drives a status button made of a light, a glowing material, a lock image and a set of captions.
 * Start finds the parts and puts them in the unlit state; after that SetMode picks the colours and
 * lock, which Show applies, while SetText switches captions independently of the mode. Start also
 * resets the mode, so one set earlier is lost.
 */
#include "game/digger/FullButton.h"

#include <string>

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

ENG_ENUM(FullButton::ButtonMode) {
    value("Empty", FullButton::ButtonMode::Empty);
    value("FullCantMove", FullButton::ButtonMode::FullCantMove);
    value("FullCanMove", FullButton::ButtonMode::FullCanMove);
}

ENG_ENUM(FullButton::ButtonText) {
    value("Collect", FullButton::ButtonText::Collect);
    value("Dig", FullButton::ButtonText::Dig);
    value("Fill", FullButton::ButtonText::Fill);
    value("Full", FullButton::ButtonText::Full);
    value("Load", FullButton::ButtonText::Load);
}

ENG_COMPONENT(FullButton) { field("texts", &FullButton::texts); }

namespace {
// The glowing part is the second material of the "Button" child's renderer.
constexpr size_t kBaseMaterialSlot = 1;
}  // namespace

void FullButton::Start() {
    pointLight = GetComponentInChildren<eng::Light>(true);
    if (eng::Transform* button = transform()->Find("Button"))
        if (auto* renderer = button->GetComponent<eng::Renderer>()) {
            const auto& own = renderer->ownMaterials();
            // The size test leaves the material null on a renderer with a single slot, and later
            // colour changes are then skipped.
            if (own.size() > kBaseMaterialSlot) fullBaseMat = own[kBaseMaterialSlot];
        }
    lockedImg = transform()->Find("Locked");
    // The unlit look is applied by hand below because SetMode(Empty) would return early, the mode
    // already being Empty.
    currentMode = ButtonMode::Empty;
    if (eng::Light* light = pointLight.get()) light->intensity = 0;
    if (fullBaseMat) fullBaseMat->color = eng::Color::white();
    if (eng::Transform* locked = lockedImg.get()) locked->gameObject()->SetActive(false);
}

// Each part is optional: a button lacking a light, material or lock image still updates the
// others.
void FullButton::Show(float intensity, eng::Color lightColor, eng::Color materialColor, bool locked) {
    if (eng::Light* light = pointLight.get()) {
        light->intensity = intensity;
        light->color = lightColor;
    }
    if (fullBaseMat) fullBaseMat->color = materialColor;
    if (eng::Transform* l = lockedImg.get()) l->gameObject()->SetActive(locked);
}

void FullButton::SetMode(ButtonMode mode) {
    if (mode == currentMode) return;
    const eng::Color green(0, 1, 0, 1), red(1, 0, 0, 1), white(1, 1, 1, 1);
    switch (mode) {
        case ButtonMode::FullCanMove: Show(kLitIntensity, green, green, false); break;
        case ButtonMode::FullCantMove: Show(kLitIntensity, red, red, true); break;
        case ButtonMode::Empty: Show(0, white, white, false); break;
        default:
            throw eng::ArgumentOutOfRangeException("mode", "Button mode " + std::to_string(static_cast<int>(mode)) +
                                                               " is not Empty, FullCantMove or FullCanMove");
    }
    // Recorded only after the switch, so a mode that throws leaves the previous one in force.
    currentMode = mode;
}

void FullButton::SetText(ButtonText buttonText) {
    // A negative enum value turns into a huge index here, so the single upper-bound test catches
    // it too. The test comes before any caption is hidden, so a throw leaves the display as it
    // was.
    size_t index = static_cast<size_t>(buttonText);
    if (index >= texts.size())
        throw eng::ArgumentOutOfRangeException("buttonText", "Caption " + std::to_string(index) + " is outside the button's " +
                                                                 std::to_string(texts.size()) + " captions");
    for (const auto& t : texts)
        if (t) t->gameObject()->SetActive(false);
    // A null entry for the requested caption is tolerated and leaves no caption showing.
    if (eng::Transform* shown = texts[index].get()) shown->gameObject()->SetActive(true);
}
