/*
 * Pins down what HandDefault does as a base tool: every move is allowed, a switch reports
 * completion after one frame, and the layer masks are shared by all tools. Each test uses a tool
 * in a world of its own and ticks that world to advance sequences. The layer table is global, so
 * the fixture restores it when a test ends.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/tools/HandDefault.h"

using namespace eng;

namespace {

struct HandDefaultTest : testing::Test {
    HandDefaultTest() { Log::SetQuiet(true); }
    ~HandDefaultTest() override { Layers::ResetDefaults(); }
    World world;
    // Declared after the world, since members are initialised in order and the world has to exist
    // when this object is created.
    HandDefault* tool = GameObject::Create("Tool")->AddComponent<HandDefault>();
};

TEST_F(HandDefaultTest, BaseAllowsEveryMoveAndSuggestsTheDefaultShaftAngle) {
    EXPECT_TRUE(tool->CanMoveYUp());
    EXPECT_TRUE(tool->CanMoveYDown());
    EXPECT_TRUE(tool->CanMoveXRight());
    EXPECT_TRUE(tool->CanMoveXLeft());
    EXPECT_EQ(tool->GetMainShaftLocalAngle(), (Vector3{0, 0, -70}));
    EXPECT_FALSE(tool->IsActive());
    tool->SetIsActive(true);
    EXPECT_TRUE(tool->IsActive());
}

TEST_F(HandDefaultTest, BaseSwitchCompletesOnceAfterOneFrameAndChangesNoState) {
    for (bool active : {true, false}) {
        int calls = 0;
        // Starts from the opposite of the requested state, so the last check shows that the base
        // switch left the flag alone.
        tool->SetIsActive(!active);
        tool->StartSequence(tool->SetActionCoroutine(active, [&] { ++calls; }));
        EXPECT_EQ(calls, 0) << active;
        world.Tick(0.02f);
        EXPECT_EQ(calls, 1) << active;
        world.Tick(0.02f);
        EXPECT_EQ(calls, 1) << active;
        EXPECT_EQ(tool->IsActive(), !active);
    }
}

TEST_F(HandDefaultTest, MissingCompletionIsSkipped) {
    // With no callback to call, the sequence must still run to its end and leave the world's
    // count.
    tool->StartSequence(tool->SetActionCoroutine(true, {}));
    world.Tick(0.02f);
    EXPECT_EQ(world.runningSequenceCount(), 0);
}

TEST_F(HandDefaultTest, SharedMasksComeFromTheLayerNamesAtEachToolsCreation) {
    EXPECT_EQ(HandDefault::TerrainLayerMask(), Layers::GetMask({"Terrain"}));
    EXPECT_EQ(HandDefault::RockLayerMask(), Layers::GetMask({"Rock"}));
    EXPECT_EQ(HandDefault::VehicleLayerMask(), Layers::GetMask({"Vehicle"}));
    EXPECT_NE(HandDefault::TerrainLayerMask(), 0);

    // A project without a "Rock" layer: the next tool's creation empties that mask for all.
    Layers::SetName(Layers::NameToLayer("Rock"), "");
    // A name that merely begins with "Terrain" must not join the mask, which stays at bit 8 alone.
    Layers::SetName(20, "Terrain2");
    GameObject::Create("Another")->AddComponent<HandDefault>();
    EXPECT_EQ(HandDefault::RockLayerMask(), 0);
    EXPECT_EQ(HandDefault::TerrainLayerMask(), 1 << 8);
}

}  // namespace
