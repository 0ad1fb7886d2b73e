/*
 * Tests an editor that stamps a brush image into the terrain's heights: digging lowers a sample by
 * alpha times strength times kStep, and raising lifts it by as much. The image is scaled by area
 * into a brush, and the contact point relative to the terrain decides which block of samples it
 * covers. A TexturePaint on the same object works during the same call, and the stamp wins where
 * both change heights. Expected blocks mostly come from BrushPlacement itself, so the test at the
 * field's edges gives its blocks as plain numbers.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/physics/TerrainData.h"
#include "game/terrain/BrushPlacement.h"
#include "game/terrain/SC_TerrainEditor.h"
#include "game/terrain/TexturePaint.h"
#include "tests/game/terrain/BrushImages.h"
#include "tests/game/terrain/TerrainScene.h"

using namespace eng;

namespace {

constexpr float kStep = 1.0f / 15000.0f;  // one stamp of full alpha at strength 1

class TerrainEditor : public testing::Test {
protected:
    void SetUp() override {
        tool = GameObject::Create("Drill");
        painter = tool->AddComponent<TexturePaint>();
        painter->brushIMG = {test::BrushImages::SolidImage(8, 8)};
        painter->areaOfEffectSize = 6;
        painter->SetBrush(0);
        editor = tool->AddComponent<SC_TerrainEditor>();
        editor->deformTexture = test::BrushImages::SolidImage(60, 60);  // area 1 gives a 6 × 6 brush
        marker = GameObject::Create("Marker")->transform();
    }
    // In its first frame the editor picks up the terrain and the painter and scales its brush, so
    // tests that deform call this first. An image or area meant for that first scaling has to be
    // set before it.
    void Start() { scene.Frames(1); }
    /// Samples that differ from the flat ground.
    int ChangedSamples() const {
        int r = scene.data->heightmapResolution(), n = 0;
        // The comparison has to be exact, because one stamp at strength 1 moves a sample by less
        // than 0.0001.
        for (int z = 0; z < r; ++z)
            for (int x = 0; x < r; ++x) n += scene.data->GetNormalizedHeight(x, z) != TerrainScene::kGround;
        return n;
    }
    // Needs a scaled brush, so call it only after Start or a successful BrushScaling. The
    // terrain's position is subtracted because the corner is worked out in the terrain's own
    // space.
    BrushCorner ExpectedCorner(Vector3 world) const {
        int w = editor->scaledBrush()->width(), h = editor->scaledBrush()->height();
        Vector3 local = world - scene.terrainObject->transform()->position();
        return BrushPlacement::Corner(local, scene.data->size(), TerrainScene::kResolution, TerrainScene::kResolution, w, h);
    }

    using TerrainScene = test::TerrainScene;
    TerrainScene scene;
    GameObject* tool = nullptr;
    TexturePaint* painter = nullptr;
    SC_TerrainEditor* editor = nullptr;
    Transform* marker = nullptr;
};

TEST_F(TerrainEditor, BrushSizeIsTenthsOfTheImageByTheWholePartOfArea) {
    // Each side is the image side times the whole part of area, divided by 10 and rounded down: 64
    // * 5 / 10 = 32 and 64 * 1 / 10 = 6. An area of 2.9 counts as 2 and gives 12.
    struct Case {
        int imageW, imageH;
        float area;
        int w, h;
    } cases[] = {{64, 64, 5, 32, 32}, {64, 64, 1, 6, 6}, {64, 64, 2.9f, 12, 12}, {64, 64, 2, 12, 12},
                 {30, 20, 5, 15, 10}, {64, 64, 10, 64, 64}};
    for (const Case& c : cases) {
        editor->deformTexture = test::BrushImages::SolidImage(c.imageW, c.imageH);
        editor->area = c.area;
        editor->BrushScaling();
        ASSERT_TRUE(editor->scaledBrush()) << c.imageW << "x" << c.imageH << " area " << c.area;
        EXPECT_EQ(editor->scaledBrush()->width(), c.w) << "area " << c.area;
        EXPECT_EQ(editor->scaledBrush()->height(), c.h) << "area " << c.area;
        EXPECT_EQ(editor->brushPixels().size(), static_cast<size_t>(c.w * c.h));
    }
}

TEST_F(TerrainEditor, UnusableBrushSizesAreReportedAndDigNothing) {
    Start();
    LogCapture log;
    for (float area : {0.5f, -3.0f, 11.0f}) {  // 0 × 0, negative, and wider than the 65-sample field
        editor->deformTexture = test::BrushImages::SolidImage(64, 64);
        editor->area = area;
        editor->BrushScaling();
        EXPECT_FALSE(editor->scaledBrush()) << "area " << area;
        editor->TerrainDeform(marker, true);
    }
    // Three scalings and three deform calls give three messages, so a bad size is reported once
    // and not again by the stamp.
    EXPECT_EQ(log.Count("the brush digs nothing"), 3);
    EXPECT_EQ(ChangedSamples(), 0);
}

TEST_F(TerrainEditor, BrushPixelsArePointSampledRowByRowFromTheBottom) {
    // x and y have different factors, so swapped axes or a flipped row order would show up as
    // wrong values.
    auto image = test::BrushImages::Image(64, 64, [](int x, int y) { return ((x * 7 + y * 13) % 256) / 255.0f; });
    editor->deformTexture = image;
    editor->area = 5;
    editor->BrushScaling();
    const auto& pixels = editor->brushPixels();
    ASSERT_EQ(pixels.size(), 32u * 32u);
    for (int i = 0; i < 32; ++i)
        for (int j = 0; j < 32; ++j)
            ASSERT_FLOAT_EQ(pixels[static_cast<size_t>(i * 32 + j)].a, image->GetPixel(j * 2, i * 2).a) << "row " << i << " column " << j;
    EXPECT_EQ(image->width(), 64) << "the designer's image stays as it was";
}

TEST_F(TerrainEditor, DigLowersExactlyTheBrushBlock) {
    Start();
    editor->strength = 2;
    marker->SetPosition({20.3f, 4, 41.7f});
    // Read just before the dig, so that the region reported below is the work of this one call.
    uint64_t before = scene.data->heightsVersion();
    editor->TerrainDeform(marker, true);

    BrushCorner c = ExpectedCorner(marker->position());
    EXPECT_EQ(scene.data->HeightsChangedSince(before), (TerrainRegion{c.x, c.z, 6, 6}));
    for (int z = c.z; z < c.z + 6; ++z)
        for (int x = c.x; x < c.x + 6; ++x) EXPECT_FLOAT_EQ(scene.data->GetNormalizedHeight(x, z), 0.5f - 2 * kStep);
    EXPECT_EQ(ChangedSamples(), 36);
    EXPECT_FLOAT_EQ(editor->lastStrength(), 2.0f);
}

TEST_F(TerrainEditor, CraterDepthFollowsTheAlphaProfile) {
    // The 36 pixels hold 36 different alphas from 0 to 1, so a mirrored or shifted stamp would be
    // caught.
    editor->deformTexture = test::BrushImages::Image(6, 6, [](int x, int y) { return (x + 6 * y) / 35.0f; });
    editor->area = 10;  // the image as it is
    Start();
    marker->SetPosition({32, 0, 32});
    editor->TerrainDeform(marker, true);
    BrushCorner c = ExpectedCorner(marker->position());
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j) {
            float alpha = editor->brushPixels()[static_cast<size_t>(i * 6 + j)].a;
            // Rows of the brush run along z and columns along x.
            EXPECT_NEAR(scene.data->GetNormalizedHeight(c.x + j, c.z + i), 0.5f - alpha * kStep, 1e-7f) << "row " << i << " column " << j;
        }
}

TEST_F(TerrainEditor, RaisingLiftsByTheAmountDiggingLowers) {
    Start();
    editor->strength = 3;
    marker->SetPosition({30, 0, 30});
    BrushCorner c = ExpectedCorner(marker->position());
    editor->TerrainDeform(marker, false);
    // The recorded strength carries the direction: positive for digging, negative for raising.
    EXPECT_FLOAT_EQ(editor->lastStrength(), -3.0f);
    EXPECT_FLOAT_EQ(scene.data->GetNormalizedHeight(c.x, c.z), 0.5f + 3 * kStep);
    editor->TerrainDeform(marker, true);
    editor->TerrainDeform(marker, true);
    // One raise and two digs of 3 steps each leave the ground 3 steps below where it began.
    EXPECT_FLOAT_EQ(scene.data->GetNormalizedHeight(c.x + 5, c.z + 5), 0.5f - 3 * kStep);
}

TEST_F(TerrainEditor, ContactsOutsideTheFieldStampTheWholeCraterShiftedInwards) {
    Start();
    // With 65 samples and a brush 6 wide, the block's corner can lie from 0 to 65 - 6 = 59. A
    // contact beyond the edge is moved to the nearest of these, so the crater is not cut and still
    // changes 36 samples.
    struct Case {
        const char* name;
        Vector3 at;
        TerrainRegion block;
    } cases[] = {{"near corner", {-3, 0, -9}, {0, 0, 6, 6}},
                 {"far corner", {80, 0, 70}, {59, 59, 6, 6}},
                 {"far x, near z", {64, 0, 0}, {59, 0, 6, 6}}};
    for (const Case& c : cases) {
        // The refill comes before the version is read, or it would count as part of the change.
        scene.Fill(TerrainScene::kGround);
        marker->SetPosition(c.at);
        uint64_t before = scene.data->heightsVersion();
        editor->TerrainDeform(marker, true);
        EXPECT_EQ(scene.data->HeightsChangedSince(before), c.block) << c.name;
        EXPECT_EQ(ChangedSamples(), 36) << c.name;
    }
}

TEST_F(TerrainEditor, FlattenAndSmoothKeepTheHeightsWhileThePainterStillPaints) {
    painter->strength = 1;
    // Layer 1 has weight 0 after the maps are reset below, so any weight found there is the
    // painter's.
    painter->paint = 1;
    Start();
    for (auto mode : {SC_TerrainEditor::DeformMode::Flatten, SC_TerrainEditor::DeformMode::Smooth}) {
        editor->deformMode = mode;
        scene.data->SetAlphamapResolution(64);  // every cell back to the first layer
        marker->SetPosition({10, 0, 50});
        editor->TerrainDeform(marker, true);
        BrushCorner c = ExpectedCorner(marker->position());
        EXPECT_EQ(ChangedSamples(), 0);
        AlphaBlock painted = scene.data->GetAlphamaps(c.x, c.z, 1, 1);
        EXPECT_GT(painted.At(0, 0, 1), 0.8f) << "the painter colours the block's corner cell";
        // The cell just before the corner shows that the painted area begins where the stamp's
        // block does, rather than around it.
        AlphaBlock before = scene.data->GetAlphamaps(c.x - 1, c.z, 1, 1);
        EXPECT_FLOAT_EQ(before.At(0, 0, 1), 0.0f) << "and nothing before it";
    }
}

TEST_F(TerrainEditor, StampOverwritesHeightChangesThePainterMakesInsideTheBlock) {
    painter->effectType = TexturePaint::EffectType::raise;
    painter->strength = 1;
    // From the same corner, the painter's 8 samples reach two beyond the stamp's 6. Sample (c.x,
    // c.z) lies in both areas, and (c.x + 7, c.z + 7) in the painter's alone.
    painter->areaOfEffectSize = 8;
    painter->SetBrushSize(0);  // rebuilds the 8 × 8 brush
    Start();
    painter->SetEditValues(scene.terrain);
    marker->SetPosition({32, 0, 32});
    BrushCorner c = ExpectedCorner(marker->position());
    editor->TerrainDeform(marker, true);
    // No trace of the raise is left here, so the stamp starts from the heights as they were before
    // the painter ran. Had the two added up, the sample would be above 0.5.
    EXPECT_FLOAT_EQ(scene.data->GetNormalizedHeight(c.x, c.z), 0.5f - kStep) << "inside the crater the crater wins";
    EXPECT_NEAR(scene.data->GetNormalizedHeight(c.x + 7, c.z + 7), 0.5f + 1.0f / 255.0f, 1e-6f) << "outside it the painter's raise stays";
}

TEST_F(TerrainEditor, MissingBrushStillRecordsTheContactButChangesNothing) {
    editor->deformTexture = nullptr;
    Start();
    // The terrain moves after the first frame, so its position has to be read at contact time:
    // (12, 3, 9) - (10, 0, 5) = (2, 3, 4).
    scene.terrainObject->transform()->SetPosition({10, 0, 5});
    marker->SetPosition({12, 3, 9});
    editor->TerrainDeform(marker, true);
    EXPECT_EQ(editor->buildTargPosition(), Vector3(2, 3, 4));
    EXPECT_FLOAT_EQ(editor->lastStrength(), 1.0f);
    EXPECT_EQ(ChangedSamples(), 0);
}

TEST_F(TerrainEditor, FirstContactOnlyRecordsWhereContactBegan) {
    Start();
    scene.terrainObject->transform()->SetPosition({-4, 1, 2});
    marker->SetPosition({6, 2, 7});
    editor->FirstContact(marker);
    EXPECT_EQ(editor->buildTargPosition(), Vector3(10, 1, 5));
    // The strength is still at its starting value, because FirstContact does not stamp.
    EXPECT_FLOAT_EQ(editor->lastStrength(), 0.0f);
    EXPECT_EQ(ChangedSamples(), 0);
}

TEST_F(TerrainEditor, FirstFrameReadsTheTerrainOfDeformableTerrain) {
    Start();
    EXPECT_EQ(editor->terrain.get(), scene.terrain);
    EXPECT_EQ(editor->painter.get(), painter);
    EXPECT_EQ(editor->resolutionX(), TerrainScene::kResolution);
    EXPECT_EQ(editor->resolutionY(), TerrainScene::kResolution);
    // The test does not call BrushScaling, so this brush was made by the first frame: 60 * 1 / 10
    // = 6.
    EXPECT_EQ(editor->scaledBrush()->width(), 6);
}

}  // namespace
