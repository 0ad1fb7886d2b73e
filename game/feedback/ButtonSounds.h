#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "engine/ui/Button.h"

/// Gives every button below a root (its parent when `root` is empty, inactive
/// panels included) a tap sound: the SoundBank cue `cue`.
class ButtonSounds : public eng::Behaviour {
    ENG_REFLECTED(ButtonSounds);

public:
    eng::Ref<eng::Transform> root;
    std::string cue = "Tap";

    void Start() override;
    void OnDestroy() override;

    int buttonCount() const { return static_cast<int>(bound.size()); }

private:
    void OnTap();
    std::vector<eng::Ref<eng::Button>> bound;
};
