/*
 * Tests a deformer that casts a ray from a point and pulls the terrain it hits towards a fixed low
 * level, with a brush that widens as it works. A manager sets up the deformer placed under it; the
 * tests then move the ray's start point, set canDig and step frames. Disabling the manager must
 * bring the original heights back.
 */
#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/physics/TerrainCollider.h"
#include "game/terrain/SingleDeformer.h"
#include "game/terrain/SingleDeformerManager.h"
#include "tests/game/terrain/BrushImages.h"
#include "tests/game/terrain/TerrainScene.h"

using namespace eng;

namespace {

/// A manager with one single deformer over the middle of a flat, ray-castable terrain.
class SingleDeformerTest : public testing::Test {
protected:
    void SetUp() override {
        Layers::ResetDefaults();
        scene.terrainObject->SetLayer(Layers::NameToLayer("Terrain"));
        scene.terrainObject->AddComponent<TerrainCollider>();
        managerObject = GameObject::Create("Holes");
        managerObject->transform()->SetPosition(scene.PointAbove(32, 32, 2));
        manager = managerObject->AddComponent<SingleDeformerManager>();
        manager->targetTexture = test::BrushImages::SolidImage(40, 40);  // area 1 gives a 4 × 4 brush
        manager->strength = 5;
        GameObject* hole = GameObject::Create("Hole");
        hole->transform()->SetParent(managerObject->transform(), false);
        deformer = hole->AddComponent<SingleDeformer>();
        // The tests read what the manager has set up without stepping again, so the first frame
        // has to run here.
        scene.Frames(1);
    }
    float At(int x, int z) const { return scene.data->GetNormalizedHeight(x, z); }

    test::TerrainScene scene;
    GameObject* managerObject = nullptr;
    SingleDeformerManager* manager = nullptr;
    SingleDeformer* deformer = nullptr;
};

TEST_F(SingleDeformerTest, ManagerSetsUpItsDeformersAtItsOwnPoint) {
    ASSERT_EQ(manager->SingleDeformers().size(), 1u);
    EXPECT_EQ(deformer->DigStartLength(), 100.0f);
    EXPECT_EQ(deformer->Strength(), 5.0f);
    EXPECT_EQ(deformer->raycastPoint, managerObject->transform()->position());
    ASSERT_TRUE(deformer->BuildTarget());
    EXPECT_EQ(deformer->BuildTarget()->gameObject()->name(), "BuildTarget");
}

TEST_F(SingleDeformerTest, WithCanDigClearNothingChanges) {
    deformer->raycastPoint = scene.PointAbove(10, 10, 1);
    scene.Frames(30);
    EXPECT_EQ(At(10, 10), test::TerrainScene::kGround);
    EXPECT_EQ(At(32, 32), test::TerrainScene::kGround);
    // The area shows that the brush does not widen either while canDig is clear.
    EXPECT_EQ(deformer->Area(), 1.0f);
    EXPECT_FALSE(deformer->InContact());
}

TEST_F(SingleDeformerTest, HeightsArePulledTowardsTheLowLevelFromAboveAndBelow) {
    struct Case {
        float start;
        const char* expect;  // "down", "up", "stay"
    } cases[] = {{0.5f, "down"}, {0.0f, "up"}, {SingleDeformer::kLowLevel, "stay"}};
    for (const Case& c : cases) {
        scene.Fill(c.start);
        deformer->raycastPoint = scene.PointAbove(32, 32, 1);
        deformer->canDig = true;
        // Five frames show a direction but do not reach the level, hence the strict bounds on both
        // sides: from 0.5 the height must drop and still be above kLowLevel.
        scene.Frames(5);
        deformer->canDig = false;
        float h = At(32, 32);
        if (std::string(c.expect) == "down") {
            EXPECT_LT(h, c.start);
            EXPECT_GT(h, SingleDeformer::kLowLevel);
        } else if (std::string(c.expect) == "up") {
            EXPECT_GT(h, c.start);
            EXPECT_LT(h, SingleDeformer::kLowLevel);
        } else {
            EXPECT_NEAR(h, c.start, 1e-6f);
        }
        EXPECT_EQ(At(5, 5), c.start) << "far from the point nothing moves";
    }
}

TEST_F(SingleDeformerTest, BrushWidensByThreeTenthsPerSecondUpToMaxArea) {
    deformer->raycastPoint = scene.PointAbove(32, 32, 1);
    deformer->canDig = true;
    scene.Frames(50);  // one second
    // Three tenths of the image per second is 3 in area, so 50 frames take it from 1 to 4.
    EXPECT_NEAR(deformer->Area(), 4.0f, 1e-3f);
    ASSERT_TRUE(deformer->ScaledBrush());
    // The last frame built its brush before the area grew, at about 3.94. The whole part 3 gives
    // 40 * 3 / 10 = 12.
    EXPECT_EQ(deformer->ScaledBrush()->width(), 40 * 3 / 10) << "the brush of the last working frame";
    deformer->maxArea = 6;
    scene.Frames(50);
    // Without the limit, another 50 frames would have taken the area to 7.
    EXPECT_EQ(deformer->Area(), 6.0f);
    EXPECT_EQ(deformer->ScaledBrush()->width(), 24);
}

TEST_F(SingleDeformerTest, ARayThatMissesClearsContactAndChangesNothing) {
    deformer->raycastPoint = scene.PointAbove(32, 32, 1);
    deformer->canDig = true;
    scene.Frames(2);
    ASSERT_TRUE(deformer->InContact());
    // Levelling the ground removes the marks of the first two frames, so a change found later
    // could only come from the rays that miss.
    scene.Fill(test::TerrainScene::kGround);
    deformer->raycastPoint = scene.PointAbove(200, 200, 1);  // beyond the terrain's edge
    scene.Frames(3);
    EXPECT_FALSE(deformer->InContact());
    EXPECT_EQ(At(32, 32), test::TerrainScene::kGround);
}

TEST_F(SingleDeformerTest, TerrainIsPutBackWhenTheManagerIsDisabled) {
    deformer->raycastPoint = scene.PointAbove(32, 32, 1);
    deformer->canDig = true;
    scene.Frames(10);
    ASSERT_LT(At(32, 32), test::TerrainScene::kGround);
    // The heights must be back when this call returns, since no frame runs before the check.
    managerObject->SetActive(false);
    EXPECT_EQ(At(32, 32), test::TerrainScene::kGround);
}

}  // namespace
