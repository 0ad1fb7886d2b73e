#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/UISystem.h"

using namespace eng;

namespace {

class HitTestTest : public test::UiFixture {
protected:
    UISystem& ui() { return *UISystem::Find(); }
    std::string TopAt(Vector2 screen) {
        Graphic* g = ui().Raycast(screen);
        return g ? g->name() : "none";
    }
};

TEST_F(HitTestTest, TopmostWidgetTakesThePress) {
    Box("Back", 100, 100, 400, 400);
    Image* front = Box("Front", 300, 300, 400, 400);
    Image* child = Box("Child", 0, 0, 50, 50, front->transform());  // child of front: drawn over it

    // The same widgets at two aspect ratios: the canvas keeps its units when the screen
    // turns, so only the screen scale differs (1 in portrait, 0.5 at half size).
    for (float s : {1.0f, 0.5f}) {
        SCOPED_TRACE(s);
        input().SetScreenSize({1080 * s, 1920 * s});
        EXPECT_EQ(TopAt(Vector2{200, 200} * s), "Back");
        EXPECT_EQ(TopAt(Vector2{400, 400} * s), "Front");  // overlap: the later sibling is on top
        EXPECT_EQ(TopAt(Vector2{320, 320} * s), "Child");
        EXPECT_EQ(TopAt(Vector2{800, 800} * s), "none");
        std::vector<Graphic*> all = ui().RaycastAll(Vector2{320, 320} * s);
        ASSERT_EQ(all.size(), 3u);
        EXPECT_EQ(all[0]->name(), "Child");
        EXPECT_EQ(all[2]->name(), "Back");
    }
    input().SetScreenSize({1080, 1920});

    child->raycastTarget = false;
    EXPECT_EQ(TopAt({320, 320}), "Front");  // presses pass through a non-target
    front->gameObject()->SetActive(false);
    EXPECT_EQ(TopAt({400, 400}), "Back");  // hidden widgets take nothing
    front->gameObject()->SetActive(true);
    front->SetEnabled(false);
    EXPECT_EQ(TopAt({400, 400}), "Back");
}

TEST_F(HitTestTest, HigherSortingOrderCanvasIsOnTop) {
    Box("Low", 0, 0, 500, 500);
    auto* popupRoot = GameObject::Create("Popup");
    auto* popup = popupRoot->AddComponent<Canvas>();
    popup->referenceResolution = {1080, 1920};
    popup->sortingOrder = 5;
    Box("High", 0, 0, 100, 100, popupRoot->transform());
    EXPECT_EQ(TopAt({50, 50}), "High");
    popup->sortingOrder = -1;
    EXPECT_EQ(TopAt({50, 50}), "Low");
    popup->SetEnabled(false);
    popup->sortingOrder = 5;
    EXPECT_EQ(TopAt({50, 50}), "Low");
}

TEST_F(HitTestTest, AnchoredCornerWidgetIsFoundInBothOrientations) {
    Widget("Corner", nullptr, {1, 0}, {1, 0}, {1, 0}, {0, 0}, {100, 100});
    input().SetScreenSize({1080, 1920});
    EXPECT_EQ(TopAt({1050, 50}), "Corner");
    EXPECT_EQ(TopAt({1850, 50}), "none");
    input().SetScreenSize({1920, 1080});
    EXPECT_EQ(TopAt({1850, 50}), "Corner");
    EXPECT_EQ(TopAt({1050, 50}), "none");
}

TEST_F(HitTestTest, GamesCanTellPressesTakenByTheUi) {
    Box("Panel", 0, 0, 300, 300);
    Frame();
    Press({100, 100});
    Frame();
    EXPECT_TRUE(ui().PointerPressStartedOverUI());
    EXPECT_TRUE(input().fingers().at(0).startedOverGui);
    Release({100, 100});
    Frame();
    EXPECT_TRUE(ui().PointerPressStartedOverUI());  // still known on the release frame
    Press({700, 700});
    Frame();
    EXPECT_FALSE(ui().PointerPressStartedOverUI());
    EXPECT_FALSE(input().fingers().at(0).startedOverGui);
    EXPECT_FALSE(ui().IsPointerOverUI(Finger::kMouse));
    MoveTo({150, 150});
    Frame();
    EXPECT_TRUE(ui().IsPointerOverUI(Finger::kMouse));
}

}  // namespace

namespace {

/// A world-space panel 10 m ahead, seen through a stand-in camera that looks
/// along +z and maps 100 pixels to a metre.
class WorldCanvasTest : public test::UiFixture {
protected:
    WorldCanvasTest() {
        auto* go = GameObject::Create("Sign");
        go->transform()->SetPosition({0, 0, 10});
        go->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});
        auto* rt = go->AddComponent<RectTransform>();
        rt->sizeDelta = {400, 300};
        sign = go->AddComponent<Canvas>();
        sign->renderMode = RenderMode::WorldSpace;
        label = Box("Label", 150, 100, 100, 100, go->transform());  // centred on the sign
    }
    void UseCamera() {
        ui().SetCamera([](Vector3 w, Vector2& s) { s = {w.x * 100, w.y * 100}; return w.z > 0; },
                       [](Vector2 s, Ray& r) {
                           r = Ray({s.x / 100, s.y / 100, 0}, {0, 0, 1});
                           return true;
                       });
    }
    UISystem& ui() { return *UISystem::Find(); }
    Canvas* sign = nullptr;
    Image* label = nullptr;
};

TEST_F(WorldCanvasTest, PressesNeedACameraAndMeetThePanelsPlane) {
    EXPECT_EQ(ui().Raycast({0, 0}), nullptr);  // no camera: world panels take nothing
    UseCamera();
    EXPECT_EQ(ui().Raycast({0, 0}), label);
    EXPECT_EQ(ui().Raycast({49, -49}), label);
    EXPECT_EQ(ui().Raycast({60, 0}), nullptr);
    Vector2 c;
    ASSERT_TRUE(label->rectTransform()->ScreenCenter(c));
    EXPECT_NEAR(c.x, 0, 1e-3);
    EXPECT_NEAR(c.y, 0, 1e-3);
    // Turned edge-on, the panel cannot be hit.
    sign->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(ui().Raycast({0, 0}), nullptr);
}

}  // namespace
