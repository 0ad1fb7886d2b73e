/*
 * Checks TexturePaint against real terrain data by painting with known brush images and reading
 * single weight cells and heights back. The fixture sets up a white brush, 10 cells wide, at
 * strength 1 on layer 1, so most expected weights follow from one gain constant. The tests go from
 * building the brush and limiting its size and strength to blending, clipping at the borders,
 * height effects and the terrain queries.
 */
#include <gtest/gtest.h>

#include "engine/physics/TerrainData.h"
#include "game/terrain/TexturePaint.h"
#include "tests/game/terrain/BrushImages.h"
#include "tests/game/terrain/TerrainScene.h"

using namespace eng;

namespace {

// Gain of one call with strength 1 on a full-white brush cell: (1 / 255) * 2000.
constexpr float kWhiteGain = 2000.0f / 255.0f;

// The scene member is built before SetUp runs, so world and terrain exist when the painter is
// created. The painter is never handed the terrain for painting; it is expected to find it by
// itself.
class Painter : public testing::Test {
protected:
    void SetUp() override {
        painter = GameObject::Create("Drill")->AddComponent<TexturePaint>();
        painter->brushIMG = {test::BrushImages::SolidImage(16, 16)};
        painter->areaOfEffectSize = 10;
        painter->strength = 1;
        painter->paint = 1;
        // Comes after the image and the size, because the brush is built from both.
        painter->SetBrush(0);
    }
    // Reads a block of one cell; x is the column and z the row of the weight map.
    float Weight(int x, int z, int layer) const { return scene.data->GetAlphamaps(x, z, 1, 1).At(0, 0, layer); }
    // The scene has two layers, so this is the full weight of a cell and should stay 1 after
    // painting.
    float CellSum(int x, int z) const { return Weight(x, z, 0) + Weight(x, z, 1); }

    using TerrainScene = test::TerrainScene;
    TerrainScene scene;
    TexturePaint* painter = nullptr;
};

TEST_F(Painter, BrushIsTheLumaOfTheImageOver255) {
    auto red = std::make_shared<Texture2D>(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) red->SetPixel(x, y, Color::red());
    auto brush = TexturePaint::GenerateBrush(red.get(), 3);
    ASSERT_EQ(brush.size(), 3u);
    ASSERT_EQ(brush[0].size(), 3u);
    // Pure red has a luma of 0.299 on a 0 to 1 scale, which is then divided by 255, giving about
    // 0.00117.
    EXPECT_NEAR(brush[2][1], 0.299f / 255.0f, 1e-7f);
    // The brush size need not match the image: 5 cells made from 4 pixels still end on full white.
    auto white = TexturePaint::GenerateBrush(test::BrushImages::SolidImage(4, 4).get(), 5);
    EXPECT_NEAR(white[4][4], 1.0f / 255.0f, 1e-7f);
}

TEST_F(Painter, BrushIsIndexedByColumnThenRow) {
    auto ramp = std::make_shared<Texture2D>(2, 2);
    ramp->SetPixel(1, 0, Color::white());  // only the bottom-right pixel is lit
    ramp->Apply();
    auto brush = TexturePaint::GenerateBrush(ramp.get(), 2);
    // The lit pixel has x = 1 and y = 0, so its value must sit at [1][0]; a swapped index order
    // would put it at [0][1].
    EXPECT_GT(brush[1][0], brush[0][1]);
}

TEST_F(Painter, BrushSizeAndStrengthStayInTheirRanges) {
    // The sum is held between 1 and 50: 5 - 20 = -15 gives 1, and 100 + 0 gives 50, so even a zero
    // delta pulls a start value back into range.
    struct SizeCase {
        int start, delta, expected;
    } sizes[] = {{5, -5, 1}, {5, -20, 1}, {50, 1, 50}, {100, 0, 50}, {7, 3, 10}};
    for (const SizeCase& c : sizes) {
        painter->areaOfEffectSize = c.start;
        painter->SetBrushSize(c.delta);
        EXPECT_EQ(painter->areaOfEffectSize, c.expected) << c.start << " + " << c.delta;
        EXPECT_EQ(painter->currentBrush().size(), static_cast<size_t>(c.expected)) << "the brush is built again";
    }
    // Strength is held between 0.01 and 1: 0.5 + 0.7 = 1.2 gives 1, and 0.5 - 0.6 gives 0.01, so
    // it never reaches zero.
    struct StrengthCase {
        float start, delta, expected;
    } strengths[] = {{0.5f, 0.7f, 1.0f}, {0.5f, -0.6f, 0.01f}, {0, 0, 0.01f}, {0.2f, 0.3f, 0.5f}};
    for (const StrengthCase& c : strengths) {
        painter->strength = c.start;
        painter->SetBrushStrength(c.delta);
        EXPECT_FLOAT_EQ(painter->strength, c.expected) << c.start << " + " << c.delta;
    }
}

TEST_F(Painter, OneFullWhiteCallPaintsTheLayerAndRenormalises) {
    painter->ModifyTerrain(20, 30);
    // (w + 7.84) / (1 + 7.84) for the painted layer, w / (1 + 7.84) for the other.
    EXPECT_NEAR(Weight(20, 30, 1), kWhiteGain / (1 + kWhiteGain), 1e-5f);
    // The given position is the brush's low corner, not its centre: (20, 30) covers columns 20 to
    // 29 and rows 30 to 39. Layer 0 drops here from 1 to 1 / 8.84, about 0.113.
    EXPECT_NEAR(Weight(29, 39, 0), 1 / (1 + kWhiteGain), 1e-5f);
    EXPECT_FLOAT_EQ(Weight(30, 30, 1), 0.0f) << "the brush is 10 cells wide";
    EXPECT_FLOAT_EQ(Weight(20, 29, 1), 0.0f);
    // A second call starts from the weight the first one left: (0.887 + 7.843) / 8.843 is about
    // 0.987, so repeated strokes approach 1 but do not pass it.
    painter->ModifyTerrain(20, 30);
    float once = kWhiteGain / (1 + kWhiteGain);
    EXPECT_NEAR(Weight(20, 30, 1), (once + kWhiteGain) / (1 + kWhiteGain), 1e-5f);
    EXPECT_NEAR(CellSum(20, 30), 1.0f, 1e-5f);
}

TEST_F(Painter, BrushBelowSampleZeroIsDropped) {
    // A brush whose value grows along its first index, so the cells tell which brush part they got.
    painter->brushIMG = {test::BrushImages::Image(10, 10, [](int, int) { return 1.0f; })};
    // Brightness runs from 0.01 at pixel (0, 0) to 1.0 at (9, 9), and x counts ten times as much
    // as y, so a shifted or swapped brush would give other weights.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) painter->brushIMG[0]->SetPixel(x, y, Color::white() * ((x * 10 + y + 1) / 100.0f));
    painter->brushIMG[0]->Apply();
    painter->areaOfEffectSize = 20;
    painter->SetBrush(0);
    const auto& brush = painter->currentBrush();

    // Starting at x = -10 skips the first 10 entries of the second brush index, while the first
    // index runs along z from row 5. Cell (4, 12), for example, gets brush[7][14].
    painter->ModifyTerrain(-10, 5);
    for (int i : {0, 7, 19})
        for (int j : {0, 4, 9}) {
            float g = brush[static_cast<size_t>(i)][static_cast<size_t>(j + 10)] * 2000.0f;
            EXPECT_NEAR(Weight(j, 5 + i, 1), g / (1 + g), 1e-5f) << "row " << i << " column " << j;
            EXPECT_NEAR(CellSum(j, 5 + i), 1.0f, 1e-5f);
        }
    EXPECT_FLOAT_EQ(Weight(10, 5, 1), 0.0f) << "only 10 columns land inside";
    EXPECT_EQ(painter->lastSplat().width, 10);
    EXPECT_EQ(painter->lastSplat().height, 20);
}

TEST_F(Painter, BrushIsClippedAtTheFarBorderOfTheWeightMap) {
    painter->ModifyTerrain(60, 58);
    // The map has 64 cells a side, so 64 - 60 = 4 columns and 64 - 58 = 6 rows of the 10 by 10
    // brush remain.
    EXPECT_EQ(painter->lastSplat().width, 4);
    EXPECT_EQ(painter->lastSplat().height, 6);
    EXPECT_NEAR(Weight(63, 63, 1), kWhiteGain / (1 + kWhiteGain), 1e-5f);
}

TEST_F(Painter, HeightEffectsNeedTheEditValues) {
    painter->ModifyTerrain(10, 10);
    EXPECT_FLOAT_EQ(scene.data->GetNormalizedHeight(10, 10), 0.5f) << "nothing cached yet";
    painter->SetEditValues(scene.terrain);
    EXPECT_EQ(painter->GetCurrentTerrainWidth(), TerrainScene::kResolution);

    // Raise and lower move a sample by the white brush value at strength 1, about 0.0039. The
    // ground is level at 0.5 before each case, and the other three effects are expected to leave
    // it there.
    struct Case {
        TexturePaint::EffectType effect;
        float change;
    } cases[] = {{TexturePaint::EffectType::raise, 1.0f / 255.0f},
                 {TexturePaint::EffectType::lower, -1.0f / 255.0f},
                 {TexturePaint::EffectType::flatten, 0.0f},
                 {TexturePaint::EffectType::smooth, 0.0f},
                 {TexturePaint::EffectType::paint, 0.0f}};
    for (const Case& c : cases) {
        scene.Fill(0.5f);
        // Setting the resolution again gives fresh weights, all on the first layer. Without it the
        // second case would start from painted cells and miss the one-call value checked below.
        scene.data->SetAlphamapResolution(64);
        painter->effectType = c.effect;
        painter->ModifyTerrain(60, 10);
        // Height samples run to 64, one past the last weight cell, so a brush starting at 60 still
        // reaches the border sample. Row 19 is its last row and row 20 lies outside.
        EXPECT_NEAR(scene.data->GetNormalizedHeight(64, 19), 0.5f + c.change, 1e-6f) << "far column is clipped, not dropped";
        EXPECT_FLOAT_EQ(scene.data->GetNormalizedHeight(60, 20), 0.5f);
        EXPECT_NEAR(Weight(60, 10, 1), kWhiteGain / (1 + kWhiteGain), 1e-5f) << "every effect paints";
    }
}

TEST_F(Painter, LayersAndTerrainQueries) {
    painter->paints = {TerrainLayer{"Mud", Color::black(), "", {2, 2}}};
    TerrainData other;
    painter->SetLayers(other);
    ASSERT_EQ(other.alphamapLayers(), 1);
    EXPECT_EQ(other.terrainLayers()[0].name, "Mud");

    EXPECT_EQ(painter->GetCurrentTerrain(), scene.terrain);
    EXPECT_EQ(painter->GetTerrainSize(), Vector3(64, 8, 64));
    EXPECT_EQ(painter->GetCurrentTerrainHeightMap().width, TerrainScene::kResolution);
    // Dropping the terrain makes the queries answer with zero values instead of the old terrain's.
    painter->Setup(nullptr);
    EXPECT_EQ(painter->GetTerrainSize(), Vector3::zero());
    EXPECT_EQ(painter->GetCurrentTerrainHeight(), 0);
    painter->ModifyTerrain(3, 3);  // no terrain: nothing to paint, nothing breaks
}

TEST_F(Painter, MissingLayerIsReportedOnce) {
    LogCapture log;
    // Only layers 0 and 1 exist. Both calls meet the missing layer, but one message is expected in
    // total, and the cell's weights must still add up to 1.
    painter->paint = 5;
    painter->ModifyTerrain(3, 3);
    painter->ModifyTerrain(3, 3);
    EXPECT_EQ(log.Count("paint layer 5 does not exist"), 1);
    EXPECT_FLOAT_EQ(CellSum(3, 3), 1.0f);
}

}  // namespace
