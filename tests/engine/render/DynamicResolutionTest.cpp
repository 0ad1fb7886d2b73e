// The render scale: the controller against a modelled frame cost, the
// player's graphics settings with command-line overrides, and the note a
// screenshot carries of its scale.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/DynamicResolution.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/RenderStatsOverlay.h"
#include "engine/storage/Settings.h"
#include "tests/engine/storage/TempDataDir.h"

using namespace eng;

namespace {

/// A frame costs a fixed part plus a part that grows with the pixels drawn.
struct CostModel {
    // Pixels grow with the square of the scale. With 4 ms fixed and 25 ms at full scale, a scale
    // of 0.65 costs 4 + 25 * 0.4225 = 14.6 ms. At returns seconds, the unit AddFrame takes.
    float fixedMs, fullScaleMs;
    float At(float scale) const { return (fixedMs + fullScaleMs * scale * scale) / 1000.0f; }
};

struct SimulatedRun {
    float finalScale;
    int changesInLastTenSeconds;
    float finalFrame;
};

// Closes the loop between controller and model: the current scale sets the frame's cost, and that
// cost is fed back and may change the scale. Time advances by the modelled cost, so slow scenes
// run fewer frames in the same number of seconds.
SimulatedRun Simulate(const CostModel& cost, int targetFps, float seconds) {
    DynamicResolution dr;
    dr.Configure({true, 1.0f, targetFps});
    float t = 0;
    SimulatedRun out{};
    while (t < seconds) {
        float frame = cost.At(dr.scale());
        bool changed = dr.AddFrame(frame);
        t += frame;
        // Changes in the early part are expected while the scale is being found; only the last ten
        // seconds must be quiet.
        if (changed && t > seconds - 10) ++out.changesInLastTenSeconds;
    }
    out.finalScale = dr.scale();
    out.finalFrame = cost.At(dr.scale());
    return out;
}

}  // namespace

// At 60 fps the budget is 16.7 ms. The pixel-heavy scene fits up to sqrt((16.7 - 4) / 25) = 0.71,
// hence the range of 0.6 to 0.7. At 30 fps the budget is 33.3 ms and its full 29 ms fit.
TEST(DynamicResolution, SettlesOnTheLargestScaleThatHoldsTheTarget) {
    struct Case {
        const char* name;
        CostModel cost;
        int fps;
        float lowest, highest;  // where it should settle
    } cases[] = {
        {"cheap scene keeps full scale", {2, 8}, 60, 1.0f, 1.0f},
        {"pixel-heavy scene drops", {4, 25}, 60, 0.6f, 0.7f},
        {"lower target allows more", {4, 25}, 30, 1.0f, 1.0f},
        {"fixed cost over budget stops at the floor", {20, 10}, 60, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        SimulatedRun r = Simulate(c.cost, c.fps, 40);
        EXPECT_GE(r.finalScale, c.lowest - 1e-4f) << c.name;
        EXPECT_LE(r.finalScale, c.highest + 1e-4f) << c.name;
        EXPECT_EQ(r.changesInLastTenSeconds, 0) << c.name << ": it should settle, not hunt";
        // At the floor of 0.5 the target may be out of reach: 20 + 10 * 0.25 = 22.5 ms is over
        // 16.7 ms, so the frame time is checked only above it.
        if (r.finalScale > 0.5f) {
            EXPECT_LE(r.finalFrame, 1.0f / c.fps + 1e-5f) << c.name;
        }
    }
}

// Fifteen frames of 0.05 s make 0.75 s, short of a decision. The 3 s frame must not fill the
// second, and the five frames after it bring the counted time to 1 s.
TEST(DynamicResolution, DecidesOncePerSecondIgnoringHitches) {
    DynamicResolution dr;
    dr.Configure({true, 1.0f, 60});
    // Far too slow, but under a second's worth: no decision yet.
    for (int i = 0; i < 15; ++i) EXPECT_FALSE(dr.AddFrame(0.05f));
    EXPECT_FLOAT_EQ(dr.scale(), 1.0f);
    // A scene load's frame counts for nothing, however long.
    EXPECT_FALSE(dr.AddFrame(3.0f));
    for (int i = 0; i < 5; ++i) dr.AddFrame(0.05f);
    EXPECT_LT(dr.scale(), 1.0f);
    // Fixed scale never moves.
    dr.Configure({false, 0.75f, 60});
    for (int i = 0; i < 100; ++i) EXPECT_FALSE(dr.AddFrame(0.05f));
    EXPECT_FLOAT_EQ(dr.scale(), 0.75f);
}

using ResolutionSettingsTest = TempDataDir;

// Reads the settings in four states: nothing stored, values stored, overrides given, and stored
// values out of range. The steps build on each other, as stored values stay for the later reads.
TEST_F(ResolutionSettingsTest, GraphicsKeysWithOverridesAndClampedValues) {
    ResolutionSettings plain = ReadResolutionSettings({});
    EXPECT_FALSE(plain.dynamic);
    EXPECT_FLOAT_EQ(plain.fixedScale, 1.0f);
    EXPECT_EQ(plain.targetFps, 60);

    Settings::SetBool("graphics", "dynamicResolution", true);
    Settings::SetFloat("graphics", "renderScale", 0.8f);
    Settings::SetInt("graphics", "targetFps", 30);
    ResolutionSettings fromFile = ReadResolutionSettings({});
    EXPECT_TRUE(fromFile.dynamic);
    EXPECT_FLOAT_EQ(fromFile.fixedScale, 0.8f);
    EXPECT_EQ(fromFile.targetFps, 30);

    // An override given as false still beats the stored true, while the empty one falls back to
    // the stored 30.
    ResolutionSettings overridden = ReadResolutionSettings({false, 0.6f, std::nullopt});
    EXPECT_FALSE(overridden.dynamic);
    EXPECT_FLOAT_EQ(overridden.fixedScale, 0.6f);
    EXPECT_EQ(overridden.targetFps, 30);

    // The capture starts before the read that clamps, since that read writes the warnings. 0.2 is
    // raised to 0.5 and 1000 lowered to 240, each with a line naming its key.
    LogCapture log;
    Settings::SetFloat("graphics", "renderScale", 0.2f);
    Settings::SetInt("graphics", "targetFps", 1000);
    ResolutionSettings clamped = ReadResolutionSettings({});
    EXPECT_FLOAT_EQ(clamped.fixedScale, 0.5f);
    EXPECT_EQ(clamped.targetFps, 240);
    EXPECT_TRUE(log.Contains("settings.json: graphics.renderScale"));
    EXPECT_TRUE(log.Contains("settings.json: graphics.targetFps"));
}

TEST(ScreenshotScale, PngCarriesItsTextNoteAndStillDecodes) {
    Color32 pixels[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    // The note is added to the encoded bytes, so the picture has to decode as before with the note
    // inside.
    std::string png = ImageCodec::AddPngText(ImageCodec::EncodePng(2, 2, pixels), "RenderScale", "0.65");
    EXPECT_EQ(ImageCodec::PngText(png, "RenderScale"), "0.65");
    EXPECT_EQ(ImageCodec::PngText(png, "Other"), "");
    DecodedImage back;
    std::string error;
    ASSERT_TRUE(ImageCodec::Decode(png, back, error)) << error;
    EXPECT_EQ(back.width, 2);
    EXPECT_EQ(back.pixels[3].b, 255);
    // Input that is no PNG comes back unchanged.
    EXPECT_EQ(ImageCodec::AddPngText("not a png", "k", "v"), "not a png");
}

TEST(FrameStats, SummaryAveragesFramesAndNamesEveryPhase) {
    FrameStatsAccumulator acc;
    RenderStats a, b;
    a.renderScale = 1.0f, b.renderScale = 0.5f;
    a.drawCalls = 10, b.drawCalls = 20;
    a.cpuMs[static_cast<int>(RenderPhase::Terrain)] = 2, b.cpuMs[static_cast<int>(RenderPhase::Terrain)] = 4;
    // Frame times go in as seconds and come out as milliseconds: 20 and 30 ms average to 25 ms,
    // and the rate is 1000 / 25 = 40 fps.
    acc.Add(0.020f, a);
    acc.Add(0.030f, b);
    FrameStatsSummary s = acc.Summary();
    EXPECT_NEAR(s.frameMs, 25.0f, 1e-3f);
    EXPECT_NEAR(s.renderScale, 0.75f, 1e-5f);
    EXPECT_EQ(s.drawCalls, 15);
    std::string line = s.LogLine();
    EXPECT_NE(line.find("frame 25.0 ms (40.0 fps)"), std::string::npos) << line;
    EXPECT_NE(line.find("scale 0.75"), std::string::npos) << line;
    EXPECT_NE(line.find("terrain 3.0"), std::string::npos) << line;
    // Walks the phases by number, so a phase counted in kRenderPhaseCount must have its name in
    // the line even when it took no time.
    for (int p = 0; p < kRenderPhaseCount; ++p)
        EXPECT_NE(line.find(RenderPhaseName(static_cast<RenderPhase>(p))), std::string::npos) << line;
    EXPECT_NE(line.find("gpu ms not timed"), std::string::npos) << line;
}
