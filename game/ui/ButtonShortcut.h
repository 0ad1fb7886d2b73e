#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/Reflect.h"

/// Presses the button on its object when one of its keys or pad buttons goes
/// down while the button is shown, so the start, continue and retry panels
/// work without a pointer.
class ButtonShortcut : public eng::Behaviour {
    ENG_REFLECTED(ButtonShortcut);

public:
    std::vector<std::string> keys{"Return"};
    std::vector<std::string> padButtons{"start"};

    void Update() override;
};
