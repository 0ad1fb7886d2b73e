#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "engine/ui/Text.h"
#include "game/digger/ControlBindings.h"

/// A small legend of the desktop controls, written from the player's
/// bindings. Shown while the player uses a mouse, keys or a pad; hidden from
/// the first touch of a finger until a key, pad button or mouse press again,
/// and on phones and tablets until such a press.
class KeyLegend : public eng::Behaviour {
    ENG_REFLECTED(KeyLegend);

public:
    /// The part that shows and hides (the legend's background and caption).
    eng::Ref<eng::GameObject> panel;
    eng::Ref<eng::Text> caption;

    void Start() override;
    void Update() override;

    /// The legend's text for a set of bindings, with the pad's line when one is plugged in.
    static std::string Describe(const ControlBindings& bindings, bool padConnected);

private:
    void Refresh();

    unsigned long long settingsGeneration = ~0ull;
    bool padShown = false;
};
