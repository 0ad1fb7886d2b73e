/*
 * Tests the small HUD widgets one at a time, each on a hand-built object whose designer fields are
 * filled in by name, as a scene would do. The fill bar is fed progress values and checked for
 * fill, tint and completion events. The caption, icon and lever widgets are given a stage type,
 * which they turn into a slot from 0 to 5 that picks an entry from a list. Several stage types can
 * share a slot, and level and zone numbers come from PlayerPrefs.
 */
#include "engine/core/Errors.h"
#include "game/ui/ConstructionBar.h"
#include "game/ui/FillBar.h"
#include "game/ui/LevelBar.h"
#include "game/ui/LeverText.h"
#include "game/ui/PrompText.h"
#include "game/ui/TutorialPromp.h"
#include "tests/game/flow/GameFixture.h"

using namespace eng;

namespace {

class Widgets : public test::GameFixture {
protected:
    // Builds a bar with its Fill and BackGround children in place before the component is added.
    // The image is wired in afterwards, so a test must not run a frame or set the bar up before
    // this returns. Completions are counted from here on.
    FillBar* MakeBar() {
        auto* go = GameObject::Create("FillBar");
        image = Child(go, "Fill")->AddComponent<Image>();
        image->type = ImageType::Filled;
        Child(go, "BackGround");
        auto* bar = go->AddComponent<FillBar>();
        test::DesignerField<Ref<Image>>(bar, "fillBar") = image;
        bar->OnComplate.Add([this] { ++completions; });
        return bar;
    }
    Image* image = nullptr;
    int completions = 0;
};

// The bar is red when empty and green when full. Reaching the maximum latches it, and later values
// change nothing until it is set up again.
TEST_F(Widgets, FillBarCompletesOnceAtFullAndIgnoresTheRest) {
    FillBar* bar = MakeBar();
    Frames(1);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.0f);
    EXPECT_EQ(image->color, Color(1, 0, 0, 1));
    bar->SetupFillBar(10);

    struct Step {
        float value;
        float fill;
        int completions;
    };
    // With a maximum of 10, the value 5 gives 0.5 and 9.99 gives 0.999 without completing. At 10
    // the bar completes, 12 neither overfills it nor completes it again, and 3 does not lower it.
    const Step steps[] = {{5, 0.5f, 0}, {9.99f, 0.999f, 0}, {10, 1.0f, 1}, {12, 1.0f, 1}, {3, 1.0f, 1}};
    for (const auto& s : steps) {
        bar->UpdateFillBar(s.value);
        EXPECT_NEAR(image->fillAmount(), s.fill, 1e-5f) << "after " << s.value;
        EXPECT_EQ(completions, s.completions) << "after " << s.value;
    }
    EXPECT_TRUE(bar->filled());
    EXPECT_EQ(image->color, Color(0, 1, 0, 1));
}

// 2 of 4 is halfway, where red has dropped from 1 to 0.5 and green has risen from 0 to 0.5.
TEST_F(Widgets, FillBarTintFollowsProgressHalfWay) {
    FillBar* bar = MakeBar();
    bar->SetupFillBar(4);
    bar->UpdateFillBar(2);
    EXPECT_NEAR(image->color.r, 0.5f, 1e-5f);
    EXPECT_NEAR(image->color.g, 0.5f, 1e-5f);
}

// Without a positive maximum there is no ratio to show, so even 100 leaves the fill at 0 and
// raises no completion.
TEST_F(Widgets, FillBarWithoutSetupOrSetUpWithZeroIgnoresUpdates) {
    FillBar* bar = MakeBar();
    Frames(1);
    bar->UpdateFillBar(100);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.0f);
    bar->SetupFillBar(0);
    bar->UpdateFillBar(100);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.0f);
    EXPECT_EQ(completions, 0);
}

TEST_F(Widgets, SettingUpACompletedBarRearmsIt) {
    FillBar* bar = MakeBar();
    bar->SetupFillBar(1);
    bar->UpdateFillBar(1);
    // A new set-up clears the latch, the fill and the tint, but not the listeners. The count
    // therefore ends at 2, one for filling to 1 and one for filling to 5.
    bar->SetupFillBar(5);
    EXPECT_FALSE(bar->filled());
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.0f);
    EXPECT_EQ(image->color, Color(1, 0, 0, 1));
    bar->UpdateFillBar(5);
    EXPECT_EQ(completions, 2);
    ASSERT_NE(bar->Bg(), nullptr);
    EXPECT_EQ(bar->Bg()->name(), "BackGround");
}

// The day is the saved level and the tool text is the list entry at the stage's slot. Scoop2 maps
// to slot 1, so at level 7 the caption reads "DAY 7 : TOOL 1".
TEST_F(Widgets, DayCaptionsReadTheLevelAndTheToolSlot) {
    PlayerPrefs::SetInt("Level", 7);
    auto* levelGo = GameObject::Create("LevelBar");
    Text* levelText = Caption(levelGo, "Caption");
    auto* level = levelGo->AddComponent<LevelBar>();
    test::DesignerField<std::vector<std::string>>(level, "uiToolTexts") = test::SixTexts("TOOL ");
    auto* promptGo = GameObject::Create("PrompText");
    Text* promptText = Caption(promptGo, "Caption");
    auto* prompt = promptGo->AddComponent<PrompText>();
    test::DesignerField<std::vector<std::string>>(prompt, "uiToolTexts") = test::SixTexts("TOOL ");

    level->SetPrompText(StageTypes::Scoop2);  // slot 1
    prompt->SetPrompText(StageTypes::Concrate);  // slot 4
    EXPECT_EQ(levelText->text, "DAY 7 : TOOL 1");
    EXPECT_EQ(promptText->text, "DAY 7 : TOOL 4");
    // With no saved level the caption falls back to day 1.
    PlayerPrefs::DeleteKey("Level");
    level->SetPrompText(StageTypes::Drill);
    EXPECT_EQ(levelText->text, "DAY 1 : TOOL 0");
}

TEST_F(Widgets, TutorialPromptWritesTheCaptionUnderItsFirstChild) {
    auto* go = GameObject::Create("TutorialPromp");
    Caption(go, "OwnText");  // not this one: it is the first child itself, searched below too
    auto* bubble = Child(go, "Bubble");
    Text* inner = Caption(bubble, "Inner");
    auto* prompt = go->AddComponent<TutorialPromp>();
    test::DesignerField<std::vector<std::string>>(prompt, "uiToolTexts") = test::SixTexts("HINT ");
    prompt->SetPrompText(StageTypes::Crane);
    // The caption is the Text on child 0 of the prompt's own object. Inner sits under the later
    // Bubble child and must stay empty, which the last check confirms.
    EXPECT_EQ(prompt->caption(), go->transform()->GetChild(0)->gameObject()->GetComponent<Text>());
    EXPECT_EQ(prompt->caption()->text, "HINT 5");
    EXPECT_EQ(inner->text, "");
}

TEST_F(Widgets, ShortListsFailWithAnOutOfRangeError) {
    auto* go = GameObject::Create("LevelBar");
    Caption(go, "Caption");
    auto* level = go->AddComponent<LevelBar>();
    // Two entries cover slots 0 and 1 only. Scoop fits, while Magnet and the raw value 12 fall
    // past the end and must throw rather than read outside the list.
    test::DesignerField<std::vector<std::string>>(level, "uiToolTexts") = {"DRILL", "SCOOP"};
    EXPECT_NO_THROW(level->SetPrompText(StageTypes::Scoop));
    EXPECT_THROW(level->SetPrompText(StageTypes::Magnet), ArgumentOutOfRangeException);
    EXPECT_THROW(level->SetPrompText(static_cast<StageTypes>(12)), ArgumentOutOfRangeException);
}

// Icons are matched to slots by their position in the list, so its order matters.
TEST_F(Widgets, ConstructionBarShowsOneIconAndTheZone) {
    auto* go = GameObject::Create("ConstructionBar");
    std::vector<Ref<GameObject>> icons;
    for (int i = 0; i < 6; ++i) icons.push_back(Child(go, ("Icon" + std::to_string(i)).c_str()));
    Text* zone = Caption(go, "Zone");
    auto* bar = go->AddComponent<ConstructionBar>();
    test::DesignerField<std::vector<Ref<GameObject>>>(bar, "uiToolIcons") = icons;
    test::DesignerField<Ref<Text>>(bar, "zoneText") = zone;

    bar->SetIconType(StageTypes::Magnet3);  // slot 2
    for (int i = 0; i < 6; ++i) EXPECT_EQ(icons[i]->activeSelf(), i == 2) << "icon " << i;
    // The second call checks that the icon chosen before is switched off, not just that the new
    // one is switched on.
    bar->SetIconType(StageTypes::Hilti);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(icons[i]->activeSelf(), i == 3) << "icon " << i;

    // SceneIndex has not been set in this test yet, so the zone falls back to 1.
    bar->UpdateZoneDay();
    EXPECT_EQ(zone->text, "ZONE\n1");
    PlayerPrefs::SetInt("SceneIndex", 4);
    bar->UpdateZoneDay();
    EXPECT_EQ(zone->text, "ZONE\n4");
}

// Both labels use the same slot, each in its own list, so the two lists must be kept in the same
// order. Hilti is slot 3 and gives ON3 and OFF3.
TEST_F(Widgets, LeverLabelsFollowTheTool) {
    auto* go = GameObject::Create("Lever");
    auto* on = Child(go, "On")->AddComponent<TextMesh>();
    auto* off = Child(go, "Off")->AddComponent<TextMesh>();
    auto* lever = go->AddComponent<LeverText>();
    test::DesignerField<Ref<TextMesh>>(lever, "onText") = on;
    test::DesignerField<Ref<TextMesh>>(lever, "offText") = off;
    test::DesignerField<std::vector<std::string>>(lever, "onTexts") = test::SixTexts("ON");
    test::DesignerField<std::vector<std::string>>(lever, "offTexts") = test::SixTexts("OFF");
    lever->UpdateText(StageTypes::Hilti);
    EXPECT_EQ(on->text, "ON3");
    EXPECT_EQ(off->text, "OFF3");
}

}  // namespace
