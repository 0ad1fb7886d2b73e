/*
 * Collects the buttons below a root once at start, hooks one shared handler to their clicks and
 * unhooks it on destroy.
 */
#include "game/feedback/ButtonSounds.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/feedback/SoundBank.h"

ENG_COMPONENT(ButtonSounds) {
    field("root", &ButtonSounds::root);
    field("cue", &ButtonSounds::cue);
}

void ButtonSounds::Start() {
    eng::Transform* top = root ? root.get() : transform()->parent();
    // An object without a parent searches from itself.
    if (!top) top = transform();
    // The search runs once, so buttons created later stay silent.
    for (eng::Button* b : top->gameObject()->GetComponentsInChildren<eng::Button>(true)) {
        b->OnClick.Add(this, &ButtonSounds::OnTap);
        bound.emplace_back(b);
    }
}

void ButtonSounds::OnDestroy() {
    for (auto& b : bound)
        if (b) b->OnClick.Remove(this, &ButtonSounds::OnTap);
    bound.clear();
}

void ButtonSounds::OnTap() { SoundBank::Play(cue); }
