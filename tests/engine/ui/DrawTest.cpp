/*
 * Checks which 2-D commands the UI hands to the renderer, in what order and at which pixel
 * positions. A test places widgets and calls Frame; the world's render system then calls the
 * recording backend, which copies the command list into the fixture's `drawn` vector for the test
 * to read. The backend keeps only a pointer to that vector, so the fixture must detach it before
 * the vector goes away.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "UiFixture.h"
#include "engine/render/GraphicsBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Text.h"

using namespace eng;

namespace {

/// Stands in for the GL backend: keeps the 2-D commands of the frame it was asked to draw.
class RecordingBackend : public GraphicsBackend {
public:
    explicit RecordingBackend(std::vector<Draw2DCommand>* out) : out_(out) {}
    // Assignment replaces the previous list, so the vector holds the latest frame only and becomes
    // empty when nothing is drawn.
    void RenderFrame(RenderSystem& system, int, int) override { *out_ = system.canvas().commands(); }
    bool ReadPixels(std::vector<Color32>&, int&, int&) override { return false; }
    std::string description() const override { return "recording"; }

private:
    // Not owned; the vector must outlive the backend.
    std::vector<Draw2DCommand>* out_;
};

class DrawTest : public test::UiFixture {
protected:
    DrawTest() {
        input().SetScreenSize({540, 960});  // half the reference: half a pixel per canvas unit
        world.GetSystem<RenderSystem>().SetBackend(std::make_unique<RecordingBackend>(&drawn));
    }
    // This body runs before `drawn` and the base class's world are destroyed, so no later frame
    // can write into a dead vector.
    ~DrawTest() override { world.GetSystem<RenderSystem>().SetBackend(nullptr); }
    std::vector<Draw2DCommand> drawn;
};

TEST_F(DrawTest, WidgetsAreDrawnInHierarchyOrderAtScreenScale) {
    Image* back = Box("Back", 100, 100, 400, 200);
    back->color = Color::gray();
    Image* bar = Box("Bar", 0, 0, 400, 40, back->transform());
    bar->color = Color::green();
    bar->type = ImageType::Filled;
    bar->SetFillAmount(0.25f);
    Image* hidden = Box("Hidden", 0, 0, 10, 10);
    hidden->color = Color::clear();  // transparent: takes presses, draws nothing
    Frame();
    ASSERT_EQ(drawn.size(), 2u);
    // Canvas (100, 100, 400, 200) halves to these pixels. The bar starts at the same corner, is
    // 200 pixels wide on screen, and a quarter of that is 50.
    EXPECT_EQ(drawn[0].rect, (ScreenRect{50, 50, 200, 100}));
    EXPECT_EQ(drawn[0].color, Color::gray());
    EXPECT_EQ(drawn[1].rect, (ScreenRect{50, 50, 50, 20}));  // a quarter of the bar, from the left
    EXPECT_EQ(drawn[1].color, Color::green());

    // Deactivating the parent takes the bar with it, and Hidden never drew, so no command is left.
    back->gameObject()->SetActive(false);
    Frame();
    EXPECT_TRUE(drawn.empty());
}

TEST_F(DrawTest, TextLinesSitInsideTheirRectangleByAlignment) {
    auto* go = GameObject::Create("Caption");
    go->transform()->SetParent(canvas->transform(), false);
    auto* rt = go->AddComponent<RectTransform>();
    // With anchors and pivot at zero, anchoredPosition is the distance from the canvas's bottom
    // left to the caption's own.
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->anchoredPosition = {200, 400};
    rt->sizeDelta = {600, 200};
    auto* text = go->AddComponent<Text>();
    text->text = "ZONE\n1";
    text->fontSize = 40;
    struct Case {
        TextAnchor anchor;
        bool left, right, top, bottom;  // which edges the glyphs hug (within a character)
    };
    const Case cases[] = {
        {TextAnchor::UpperLeft, true, false, true, false},
        {TextAnchor::LowerRight, false, true, false, true},
        {TextAnchor::MiddleCenter, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        text->alignment = c.anchor;
        Frame();
        ASSERT_FALSE(drawn.empty());
        // The extremes start far outside the screen, so the first command replaces all four.
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
        for (const Draw2DCommand& d : drawn) {
            EXPECT_TRUE(d.textMask);
            x0 = std::min(x0, d.rect.x);
            x1 = std::max(x1, d.rect.xMax());
            y0 = std::min(y0, d.rect.y);
            y1 = std::max(y1, d.rect.yMax());
        }
        // The rectangle on screen: (100, 200) to (400, 300); a character is about 20 pixels.
        EXPECT_GE(x0, 99.0f);
        EXPECT_LE(x1, 401.0f);
        EXPECT_GE(y0, 195.0f);
        EXPECT_LE(y1, 301.0f);
        // An edge counts as hugged when the glyphs come within 10 pixels of it; centred text must
        // hug none.
        EXPECT_EQ(x0 < 110.0f, c.left);
        EXPECT_EQ(x1 > 390.0f, c.right);
        // y grows upwards, so the top edge is tested with the largest y.
        EXPECT_EQ(y1 > 290.0f, c.top);
        EXPECT_EQ(y0 < 210.0f, c.bottom);
    }
}

TEST_F(DrawTest, UnreadableFontIsLoggedOnceAndTheDefaultDraws) {
    auto* go = GameObject::Create("Caption");
    go->transform()->SetParent(canvas->transform(), false);
    auto* text = go->AddComponent<Text>();
    text->text = "Hi";
    text->font = "fonts/Missing.ttf";
    LogCapture log;
    // Three frames with one message expected: the failed read must not be reported again on every
    // frame.
    Frame(3);
    EXPECT_EQ(log.Count("font 'fonts/Missing.ttf' cannot be read"), 1);
    EXPECT_FALSE(drawn.empty());
}

}  // namespace
