/*
 * Checks animation clips, lines, outlines, the 2D canvas and text through the state they leave
 * behind, with no render backend set and no pixels read. Where time or the end of a frame matters,
 * the test ticks its World by hand. Misuse that should be reported and survived is checked with a
 * LogCapture, which must exist before the call that logs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/Font.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/OutlineEffect.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextMesh.h"

using namespace eng;

TEST(Animator, TriggerPlaysItsClipToTheEnd) {
    World world;
    auto* chest = world.CreateGameObject("Chest");
    auto* lid = world.CreateGameObject("Lid");
    lid->transform()->SetParent(chest->transform(), false);
    auto* animator = chest->AddComponent<Animator>();
    std::string error;
    // The path is looked up from the animator's object, so "Lid" means the chest's child. Each key
    // is a time followed by x, y and z.
    auto clip = AnimationClip::Parse(R"({"name": "ChestOpen", "trigger": "Open", "tracks": [
        {"path": "Lid", "property": "localEulerAngles", "keys": [[0, 0, 0, 0], [0.5, -110, 0, 0]]},
        {"path": "Lid", "property": "localPosition", "keys": [[0, 0, 0.5, 0], [0.5, 0, 0.6, -0.1]]}]})",
                                     error);
    ASSERT_TRUE(clip) << error;
    animator->AddClip(clip);
    // A tick before the trigger shows that adding a clip does not start it.
    world.Tick(0.1f);
    EXPECT_FALSE(animator->isPlaying());
    animator->SetTrigger("Open");
    EXPECT_TRUE(animator->isPlaying());
    for (int i = 0; i < 3; ++i) world.Tick(0.125f);  // 0.375 s: three quarters
    // Three quarters of -110 is -82.5. DeltaAngle compares the angles whole turns apart, so a
    // reading of 277.5 counts as the same.
    EXPECT_NEAR(Mathf::DeltaAngle(0, lid->transform()->localEulerAngles().x), -82.5f, 0.5f);
    // Time now stands at 0.875 s, past the clip's 0.5 s. The lid must stay on the last key and not
    // spring back.
    for (int i = 0; i < 4; ++i) world.Tick(0.125f);
    EXPECT_FALSE(animator->isPlaying());
    // Past 90° the Euler angles read back another way; compare the rotations.
    EXPECT_LT(Quaternion::Angle(lid->transform()->localRotation(), Quaternion::Euler(-110, 0, 0)), 0.01f);
    EXPECT_NEAR(lid->transform()->localPosition().z, -0.1f, 1e-5f);

    LogCapture log;
    animator->SetTrigger("Close");
    // The unknown trigger is set twice but may be logged only once, which keeps a caller that
    // repeats it from flooding the log.
    animator->SetTrigger("Close");
    EXPECT_EQ(log.Count("no clip plays on the trigger \"Close\""), 1);
}

// Each text breaks one rule, and the message must name that rule, with the index of the key where
// a key is at fault. No clip is returned.
TEST(AnimationClip, BadClipsNameTheFault) {
    struct Case {
        const char* text;
        const char* fault;
    } cases[] = {
        {R"({"name": "x"})", "\"tracks\" must be a list"},
        {R"({"tracks": [{"property": "color", "keys": [[0,1,1,1]]}]})", "property must be"},
        {R"({"tracks": [{"keys": []}]})", "keys must be a non-empty list"},
        {R"({"tracks": [{"keys": [[0, 1, 2]]}]})", "keys[0] must be [time, x, y, z]"},
        {R"({"tracks": [{"keys": [[1, 0, 0, 0], [0.5, 0, 0, 0]]}]})", "keys[1] is earlier"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(AnimationClip::Parse(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.fault), std::string::npos) << c.text << " gave " << error;
    }
}

TEST(LineRenderer, PointsInWorldOrLocalSpace) {
    World world;
    auto* go = world.CreateGameObject("Cable");
    go->transform()->SetPosition({10, 0, 0});
    auto* line = go->AddComponent<LineRenderer>();
    line->SetPositionCount(2);
    line->SetPosition(1, {0, 2, 0});
    // World space is the default here, so the object's own offset of 10 is left out until
    // useWorldSpace is turned off.
    EXPECT_EQ(line->WorldPosition(1), Vector3(0, 2, 0));
    line->useWorldSpace = false;
    EXPECT_EQ(line->WorldPosition(1), Vector3(10, 2, 0));
    line->SetPositionCount(3);
    EXPECT_EQ(line->GetPosition(2), Vector3(0, 2, 0));  // grows with copies of the last point
    LogCapture log;
    // Three points have the indices 0 to 2. Index 3 is reported in the log and the program goes
    // on.
    line->SetPosition(3, {});
    EXPECT_TRUE(log.Contains("point 3 is outside its 3 points"));
}

TEST(Outlines, SlotsClampAndTheEarliestEnabledEffectSetsThePalette) {
    World world;
    auto& rs = world.GetSystem<RenderSystem>();
    auto* a = world.CreateGameObject("EffectA")->AddComponent<OutlineEffect>();
    auto* b = world.CreateGameObject("EffectB")->AddComponent<OutlineEffect>();
    b->lineColor2 = Color::green();
    // Both effects are enabled and the first one made wins. Disabling it hands the palette to the
    // next, and with none left the result is null.
    EXPECT_EQ(rs.activeOutlineEffect(), a);
    a->SetEnabled(false);
    EXPECT_EQ(rs.activeOutlineEffect(), b);
    EXPECT_EQ(b->ColorForSlot(2), Color::green());
    b->SetEnabled(false);
    EXPECT_EQ(rs.activeOutlineEffect(), nullptr);

    auto* o = world.CreateGameObject("Rock")->AddComponent<Outline>();
    // Colours outside 0 to 2 are brought to the nearest end: 3 gives slot 2 and -1 gives slot 0.
    struct Case {
        int color, slot;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 2}, {-1, 0}};
    for (auto c : cases) {
        o->color = c.color;
        EXPECT_EQ(o->slot(), c.slot) << c.color;
    }
    EXPECT_EQ(rs.outlines().size(), 1u);
    // Disabling is enough to leave the render system's list; the component itself lives on.
    o->SetEnabled(false);
    EXPECT_TRUE(rs.outlines().empty());
}

TEST(Canvas2D, ClipsNestAndTheQueueEmptiesAtFrameEnd) {
    World world;
    auto& rs = world.GetSystem<RenderSystem>();
    Canvas2D& canvas = rs.canvas();
    canvas.PushClip({0, 0, 100, 100});
    // A nested clip is cut by the one around it: 50 to 150 within 0 to 100 leaves 50 to 100, a
    // square of 50 by 50. Popping it brings the outer clip back for the next rectangle.
    canvas.PushClip({50, 50, 100, 100});
    canvas.DrawRect({60, 60, 10, 10}, Color::red());
    canvas.PopClip();
    canvas.DrawRect({0, 0, 10, 10}, Color::blue());
    canvas.PopClip();
    canvas.DrawRect({0, 0, 10, 10}, Color::blue());
    ASSERT_EQ(canvas.commands().size(), 3u);
    EXPECT_TRUE(canvas.commands()[0].clipped);
    EXPECT_EQ(canvas.commands()[0].clip, (ScreenRect{50, 50, 50, 50}));
    EXPECT_EQ(canvas.commands()[1].clip, (ScreenRect{0, 0, 100, 100}));
    EXPECT_FALSE(canvas.commands()[2].clipped);
    // The queue is emptied by the tick even though no backend is there to draw it.
    world.Tick(0.016f);
    EXPECT_TRUE(canvas.commands().empty());
}

TEST(Font, TextIsMeasuredAndLaidOutFromTheBaseline) {
    auto font = Font::Default();
    ASSERT_TRUE(font);
    Vector2 one = font->MeasureText("DAY 12", 40);
    Vector2 two = font->MeasureText("DAY 12\nZONE 3", 40);
    EXPECT_GT(one.x, 80);
    EXPECT_LT(one.x, 200);
    // A second line adds exactly one line height, scaled by the font size of 40.
    EXPECT_NEAR(two.y - one.y, font->lineHeight() * 40, 1e-3f);
    // Glyph quads sit on the baseline: capitals rise above it, nothing hangs below for "DAY".
    std::vector<GlyphQuad> quads;
    font->Layout("DAY", {100, 200}, 40, 0, [&](const GlyphQuad& q) { quads.push_back(q); });
    ASSERT_EQ(quads.size(), 3u);
    for (auto& q : quads) {
        // The baseline is at y = 200 and y grows upwards. One pixel of slack is left for the edges
        // of the glyph quads.
        EXPECT_GE(q.y0, 199.0f);
        EXPECT_GT(q.y1, 220.0f);
        EXPECT_GE(q.x0, 99.0f);
    }
    EXPECT_LT(quads[0].x1, quads[2].x0);
    // UTF-8: "Ä" is one glyph; a broken byte reads as one replacement.
    size_t i = 0;
    // The two bytes decode as (0x03 << 6) | 0x04 = 0xC4, and the index moves past both of them.
    EXPECT_EQ(Font::NextCodePoint("\xC3\x84", i), 0xC4u);
    EXPECT_EQ(i, 2u);
    i = 0;
    EXPECT_EQ(Font::NextCodePoint("\xC3", i), 0xFFFDu);
}

TEST(TextMesh, AnchorPlacesTheBlockAroundTheObject) {
    World world;
    auto* t = world.CreateGameObject("Label")->AddComponent<TextMesh>();
    t->text = "ON";
    t->characterSize = 0.5f;
    // Lays the text out afresh on each call and returns its bounds as x0, x1, y0, y1, so it picks
    // up the anchor set just before.
    auto box = [&] {
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
        for (auto& q : t->LocalQuads()) {
            x0 = std::min(x0, q.x0), x1 = std::max(x1, q.x1), y0 = std::min(y0, q.y0), y1 = std::max(y1, q.y1);
        }
        return std::array<float, 4>{x0, x1, y0, y1};
    };
    auto centred = box();
    // Left and right edges cancel out when the block is centred on the object, as it is with the
    // default anchor.
    EXPECT_NEAR(centred[0] + centred[1], 0.0f, 0.05f);
    EXPECT_LT(centred[1] - centred[0], 1.0f);
    t->anchor = TextMeshAnchor::LowerLeft;
    auto lowerLeft = box();
    // The anchor names the corner that sits on the object, so with LowerLeft the text runs right
    // and up, and with UpperRight left and down.
    EXPECT_GE(lowerLeft[0], -0.01f);
    EXPECT_GE(lowerLeft[2], -0.01f);
    t->anchor = TextMeshAnchor::UpperRight;
    auto upperRight = box();
    EXPECT_LE(upperRight[1], 0.01f);
    EXPECT_LE(upperRight[3], 0.01f);
}
