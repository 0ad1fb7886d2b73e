#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

/// How a setting's value reads on its row.
enum class SettingDisplay {
    Percent,  ///< 0.8 reads "80%"
    Factor,   ///< 1.2 reads "1.2x"
    OnOff,    ///< a switch: "ON" or "OFF"
};

/// One row of the settings panel: shows a value of the player's settings
/// file and changes it with its "Minus" and "Plus" buttons (a switch flips
/// with either, or with a "Toggle" button), held to [minimum, maximum] in
/// steps. Stored at once; shows what the file holds whenever it changes.
class SettingControl : public eng::Behaviour {
    ENG_REFLECTED(SettingControl);

public:
    std::string section;
    std::string key;
    SettingDisplay display = SettingDisplay::Percent;
    float minimum = 0.0f;
    float maximum = 1.0f;
    float step = 0.1f;
    /// For a switch, anything above 0.5 is on.
    float defaultValue = 1.0f;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// The stored value (a switch gives 0 or 1).
    float value() const;
    /// One step up (+1) or down (-1); a switch flips.
    void Step(int direction);
    /// The text the row shows for `v`.
    std::string Describe(float v) const;
    const eng::Text* valueText() const { return valueLabel.get(); }

private:
    void Refresh();
    void Bind(const char* child, void (SettingControl::*handler)());
    void Up() { Step(1); }
    void Down() { Step(-1); }

    eng::Ref<eng::Text> valueLabel;
    std::vector<std::pair<eng::Ref<eng::Button>, void (SettingControl::*)()>> bound;
    unsigned long long seenSettings = ~0ull;
};
