/*
 * Builds a HUD as a tree of named objects, adds the widget components and fills their designer
 * fields by name. Build works through the panels and widgets one after another and adds the
 * UIManager to the root last, so the whole tree is in place by then. Setting `without` to the name
 * of a panel or widget before Build leaves it out with everything under it.
 */
#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/ConstructionBar.h"
#include "game/ui/FillBar.h"
#include "game/ui/LevelBar.h"
#include "game/ui/PrompText.h"
#include "game/ui/TutorialPromp.h"
#include "game/ui/UIManager.h"
#include "tests/game/flow/GameFixture.h"

namespace test {

/// The HUD canvas a level scene carries, built in code: the three panels,
/// the first-time guide, the progress bar and the stage widgets. Leave out
/// one named child to see how the set-up copes.
struct HudBuilder {
    std::string without;

    eng::GameObject* Make(const char* name, eng::GameObject* parent) {
        // The null returned here is what the `if` around each panel and widget in Build tests.
        if (without == name) return nullptr;
        auto* go = eng::GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        return go;
    }
    static eng::Button* ButtonOn(eng::GameObject* go) {
        go->AddComponent<eng::Image>();
        return go->AddComponent<eng::Button>();
    }
    // PrompText, LevelBar and TutorialPromp share the field name `uiToolTexts`, so one helper
    // serves all three.
    static void Texts(eng::Component* c) { DesignerField<std::vector<std::string>>(c, "uiToolTexts") = SixTexts("DO "); }

    Corvane::Games::Managers::UIManager* Build() {
        auto* hud = eng::GameObject::Create("HUD");
        hud->AddComponent<eng::Canvas>();
        if (auto* b = Make("FullscreenButton", hud)) ButtonOn(b);
        if (auto* fail = Make("FullscreenFail", hud)) ButtonOn(Make("Retry", fail));
        if (auto* success = Make("FullscreenSuccess", hud)) ButtonOn(Make("Continue", success));
        Make("FTUE", hud);
        if (auto* bar = Make("FillBar", hud)) {
            Make("BackGround", bar);
            auto* fill = Make("Fill", bar)->AddComponent<eng::Image>();
            // The leading :: picks the game's class from the global namespace.
            DesignerField<eng::Ref<eng::Image>>(bar->AddComponent<::FillBar>(), "fillBar") = fill;
        }
        if (auto* cb = Make("ConstructionBar", hud)) {
            auto* c = cb->AddComponent<::ConstructionBar>();
            // Icons are pushed in order from Icon0 to Icon5. One that is left out still pushes a
            // null, so the later icons keep their index.
            for (int i = 0; i < 6; ++i)
                DesignerField<std::vector<eng::Ref<eng::GameObject>>>(c, "uiToolIcons").push_back(Make(("Icon" + std::to_string(i)).c_str(), cb));
            DesignerField<eng::Ref<eng::Text>>(c, "zoneText") = Make("Zone", cb)->AddComponent<eng::Text>();
        }
        if (auto* p = Make("PrompText", hud)) {
            // The caption is made before the component, so it is already there if the component
            // looks for it when added.
            Make("Caption", p)->AddComponent<eng::Text>();
            Texts(p->AddComponent<::PrompText>());
        }
        if (auto* l = Make("LevelBar", hud)) {
            Make("Caption", l)->AddComponent<eng::Text>();
            Texts(l->AddComponent<::LevelBar>());
        }
        if (auto* t = Make("TutorialPromp", hud)) {
            // Here the caption sits one level deeper, under "Bubble", unlike in the two widgets
            // above.
            Make("Caption", Make("Bubble", t))->AddComponent<eng::Text>();
            t->AddComponent<eng::Image>();
            Texts(t->AddComponent<::TutorialPromp>());
        }
        return hud->AddComponent<Corvane::Games::Managers::UIManager>();
    }
};

}  // namespace test
