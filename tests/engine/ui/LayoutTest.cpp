/*
 * Checks the layout arithmetic: canvas size and scale for a given screen, widget rectangles from
 * anchors, pivot, size and parent scale, and the geometry that images and text report. No test
 * here runs a frame. Each changes fields and reads the result straight away, so the getters must
 * answer from the current state rather than from values stored during a tick.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UiFixture.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

using namespace eng;

namespace {

// Adds nothing to the fixture; it only gives these tests their own suite name.
class LayoutTest : public test::UiFixture {};

struct AspectCase {
    const char* name;
    Vector2 screen;
    // 0 scales by the width ratio, 1 by the height ratio, values between blend the two.
    float match;
    Vector2 canvasSize;  // in canvas units
};

TEST_F(LayoutTest, CanvasScalesForAnyAspect) {
    // For 1920x1080 the ratios to the reference are 1.778 for the width and 0.5625 for the height.
    // Fitting the width gives 1080 / 1.778 = 607.5 units of height. At 0.5 the blend is geometric:
    // the ratios multiply to 1, so the canvas equals the screen, where a plain average would give
    // about 1.17.
    const AspectCase cases[] = {
        {"portrait at the reference", {1080, 1920}, 0.5f, {1080, 1920}},
        {"portrait at half size", {540, 960}, 0.5f, {1080, 1920}},
        {"landscape, blend of both sides", {1920, 1080}, 0.5f, {1920, 1080}},
        {"landscape, fit the width", {1920, 1080}, 0.0f, {1080, 607.5f}},
        {"landscape, fit the height", {1920, 1080}, 1.0f, {3413.333f, 1920}},
        {"tall phone, fit the width", {1080, 2400}, 0.0f, {1080, 2400}},
    };
    for (const AspectCase& c : cases) {
        SCOPED_TRACE(c.name);
        input().SetScreenSize(c.screen);
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->size().x, c.canvasSize.x, 0.01f);
        EXPECT_NEAR(canvas->size().y, c.canvasSize.y, 0.01f);
        EXPECT_NEAR(canvas->scale() * canvas->size().x, c.screen.x, 0.01f);
    }
    // The screen is still the loop's last, 1080x2400, and this mode just divides it by the factor:
    // 540x1200.
    canvas->scaleMode = CanvasScaleMode::ConstantPixelSize;
    canvas->scaleFactor = 2;
    EXPECT_EQ(canvas->size(), (Vector2{540, 1200}));
}

struct Expect {
    Rect portrait;   // canvas units on a 1080x1920 screen
    Rect landscape;  // canvas units on a 1920x1080 screen
};

TEST_F(LayoutTest, AnchorsPinAndStretchInBothOrientations) {
    // Top-right corner badge, a bottom bar stretched across the width, a centred panel.
    Image* badge = Widget("Badge", nullptr, {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {200, 100});
    // On a stretched axis sizeDelta is added to the anchor span: 1080 - 40 = 1040 wide, centred by
    // the pivot, which leaves 20 on each side. The badge hangs from its own top right corner, so
    // its x is 1080 - 20 - 200 = 860.
    Image* bar = Widget("Bar", nullptr, {0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {-40, 150});
    Image* panel = Widget("Panel", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 100}, {600, 400});
    const std::pair<Image*, Expect> cases[] = {
        {badge, {{860, 1800, 200, 100}, {1700, 960, 200, 100}}},
        {bar, {{20, 30, 1040, 150}, {20, 30, 1880, 150}}},
        {panel, {{240, 860, 600, 400}, {660, 440, 600, 400}}},
    };
    for (auto& [image, expect] : cases) {
        SCOPED_TRACE(image->name());
        input().SetScreenSize({1080, 1920});
        EXPECT_EQ(image->rectTransform()->canvasRect(), expect.portrait);
        input().SetScreenSize({1920, 1080});
        EXPECT_EQ(image->rectTransform()->canvasRect(), expect.landscape);
    }
}

TEST_F(LayoutTest, ChildrenLayOutInsideTheirParentAndScaleWithIt) {
    Image* panel = Box("Panel", 100, 200, 400, 300);
    Image* inner = Widget("Inner", panel->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20});
    EXPECT_EQ(inner->rectTransform()->canvasRect(), (Rect{110, 210, 380, 280}));
    EXPECT_EQ(inner->rectTransform()->size(), (Vector2{380, 280}));
    // SetSize asks for a final size whatever the anchors do. The pivot stays at the panel's centre
    // (300, 350), so the corner lands at (250, 325).
    inner->rectTransform()->SetSize({100, 50});
    EXPECT_EQ(inner->rectTransform()->canvasRect(), (Rect{250, 325, 100, 50}));

    // Half scale on the panel (pivot bottom left) shrinks it and its child towards that corner.
    panel->transform()->SetLocalScale({0.5f, 0.5f, 1});
    EXPECT_EQ(panel->rectTransform()->canvasRect(), (Rect{100, 200, 200, 150}));
    // The child's offset from the panel's corner halves as well: 100 + 150 / 2 = 175 and 200 + 125
    // / 2 = 262.5.
    EXPECT_EQ(inner->rectTransform()->canvasRect(), (Rect{175, 262.5f, 50, 25}));
}

TEST_F(LayoutTest, ScreenRectFollowsTheCanvasScale) {
    input().SetScreenSize({540, 960});
    Image* box = Box("Box", 100, 100, 200, 50);
    EXPECT_EQ(box->rectTransform()->screenRect(), (Rect{50, 50, 100, 25}));
    Vector2 c;
    ASSERT_TRUE(box->rectTransform()->ScreenCenter(c));
    EXPECT_EQ(c, (Vector2{100, 62.5f}));
}

TEST_F(LayoutTest, FilledImageShowsItsShareFromEitherSide) {
    Image* bar = Box("Bar", 0, 0, 200, 20);
    bar->type = ImageType::Filled;
    bar->SetFillAmount(0.25f);
    EXPECT_EQ(bar->visibleRect(), (Rect{0, 0, 50, 20}));
    bar->fillOrigin = FillOrigin::Right;
    EXPECT_EQ(bar->visibleRect(), (Rect{150, 0, 50, 20}));
    bar->SetFillAmount(3);
    EXPECT_EQ(bar->fillAmount(), 1.0f);
    bar->SetFillAmount(-1);
    EXPECT_EQ(bar->fillAmount(), 0.0f);
    // NaN fails every comparison, so a plain clamp could let it through; it has to count as empty.
    bar->SetFillAmount(std::nanf(""));
    EXPECT_EQ(bar->fillAmount(), 0.0f);
    // The amount is still 0 here, but a simple image ignores it and shows its whole rectangle.
    bar->type = ImageType::Simple;
    EXPECT_EQ(bar->visibleRect(), (Rect{0, 0, 200, 20}));
}

TEST_F(LayoutTest, TextSplitsIntoLinesAndReadsItsAlignment) {
    auto* go = GameObject::Create("Caption");
    go->transform()->SetParent(canvas->transform(), false);
    auto* text = go->AddComponent<Text>();
    EXPECT_NE(go->GetComponent<RectTransform>(), nullptr);  // a widget always gets a rectangle
    // "\r\n" counts as one break, and the final "\n" opens an empty last line.
    text->text = "ZONE\r\n1\n";
    EXPECT_EQ(text->lines(), (std::vector<std::string>{"ZONE", "1", ""}));
    text->alignment = TextAnchor::LowerRight;
    // Alignment reads as a fraction of the free space, from the left and from the bottom: 1 is
    // right, 0 is the lower edge.
    EXPECT_EQ(text->horizontalAlignment(), 1.0f);
    EXPECT_EQ(text->verticalAlignment(), 0.0f);
    text->alignment = TextAnchor::MiddleCenter;
    EXPECT_EQ(text->horizontalAlignment(), 0.5f);
    EXPECT_EQ(text->verticalAlignment(), 0.5f);
}

}  // namespace
