/*
 * Drives a chest manager through spawn, flight, taking and leaving in a small headless world, and
 * checks the chest, coin and prompt at each stage. A test builds a yard, calls the manager
 * directly or queues a key event, then advances time with fixed ticks of 1/60 s. Because nothing
 * moves between ticks, a frame count stands for an exact time, and the prompt is expected only
 * once the flight has ended.
 */
#include <gtest/gtest.h>

#include "engine/data/Content.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputSystem.h"
#include "game/sites/ChestManager.h"

using namespace eng;

namespace {

constexpr float kDt = 1.0f / 60.0f;

/// A chest manager with the real chest and coin, a start marker and a prompt.
struct ChestYard {
    World world;
    ChestManager* chests = nullptr;
    GameObject* prompt = nullptr;
    Camera* camera = nullptr;

    ChestYard() {
        Log::SetQuiet(true);
        // The content root is set before the two prefab templates below are loaded, since their
        // paths are relative to it.
        Content::SetRoot(std::string(EXCAVATOR_SOURCE_DIR) + "/content");
        GameObject* eye = GameObject::Create("Main Camera");
        eye->SetTag("MainCamera");
        camera = eye->AddComponent<Camera>();
        GameObject* start = GameObject::Create("ChestStart");
        start->transform()->SetPosition({5, 0, 8});
        prompt = GameObject::Create("ChestPrompt");
        prompt->SetActive(false);
        chests = GameObject::Create("ChestManager")->AddComponent<ChestManager>();
        chests->chestStartTransform = start->transform();
        chests->chestEndTransform = GameObject::Create("ChestEnd")->transform();
        chests->chestPromptCanvas = prompt;
        chests->chestModelTemplate = Template("prefabs/rewardChest.json");
        chests->chestCoinTemplate = Template("prefabs/rewardCoin.json");
        // The references above are assigned before this first tick, so the manager never runs a
        // frame without its markers, prompt and templates.
        Frames(1);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Tick(kDt);
    }
    static int Count(const char* name) {
        int n = 0;
        // Names are compared exactly and inactive objects are left out, so a count of 0 means that
        // no active object bears the name.
        for (Transform* t : FindObjectsOfType<Transform>(false)) n += t->gameObject()->name() == name;
        return n;
    }
};

TEST(ChestManager, SpawningTwiceLeavesOneChest) {
    ChestYard yard;
    yard.chests->SpawnChest();
    yard.Frames(3);
    yard.chests->SpawnChest();
    yard.Frames(70);
    EXPECT_EQ(ChestYard::Count("RewardChest"), 1);
    EXPECT_TRUE(yard.prompt->activeSelf());
}

TEST(ChestManager, TheChestLandsFourAheadAndOneAboveFacingTheCamera) {
    struct Case {
        // In the first case the camera at (0, 2, -6) looks along +z, so the chest belongs at (0,
        // 3, -2). The other two pitch and turn the camera, which tells an offset along its own
        // axes from one along the world's.
        Vector3 position, euler;
    } cases[] = {{{0, 2, -6}, {0, 0, 0}}, {{3, 5, 1}, {30, 120, 0}}, {{-4, 1, 2}, {-10, 250, 0}}};
    for (const Case& c : cases) {
        ChestYard yard;
        Transform* eye = yard.camera->transform();
        eye->SetPosition(c.position);
        eye->SetRotation(Quaternion::Euler(c.euler.x, c.euler.y, c.euler.z));
        yard.chests->SpawnChest();
        EXPECT_FALSE(yard.prompt->activeSelf()) << "no prompt while flying";
        yard.Frames(62);
        Transform* chest = yard.chests->LastChest()->transform();
        Vector3 expected = c.position + eye->forward() * 4 + eye->up() * 1;
        EXPECT_LT(Vector3::Distance(chest->position(), expected), 1e-3f) << "camera at " << c.position.x;
        // The chest must look at the camera's position, not just against its view direction.
        // Standing 4 ahead and 1 up puts it about 14 degrees off the view axis; a chest merely
        // turned back along that axis would score about 0.97 here and fail.
        Vector3 toCamera = (c.position - chest->position()).normalized();
        EXPECT_GT(Vector3::Dot(chest->forward(), toCamera), 0.999f) << "faces the camera";
        EXPECT_TRUE(yard.prompt->activeSelf());
    }
}

TEST(ChestManager, TakingOpensTheChestAndLeavesACoinAfterThreeQuartersOfASecond) {
    ChestYard yard;
    yard.chests->SpawnChest();
    yard.Frames(62);
    // The position is copied now because the chest is gone by the end of the test, while the coin
    // is still compared with where it stood.
    Vector3 stood = yard.chests->LastChest()->transform()->position();
    Animator* animator = yard.chests->LastChest()->GetComponent<Animator>();
    yard.chests->Take();
    EXPECT_FALSE(yard.prompt->activeSelf());
    yard.Frames(1);
    ASSERT_NE(animator->currentClip(), nullptr);
    EXPECT_EQ(animator->currentClip()->trigger, "Open");
    yard.Frames(42);  // 0.733 s
    // This check falls 43 ticks after Take and the next one 47 ticks after it. They enclose tick
    // 45, which is 0.75 s, with two ticks to spare on either side.
    EXPECT_EQ(yard.chests->LastCoin(), nullptr);
    yard.Frames(4);  // 0.8 s
    ASSERT_NE(yard.chests->LastCoin(), nullptr);
    EXPECT_LT(Vector3::Distance(yard.chests->LastCoin()->transform()->position(), stood + Vector3(0, 0.3f, 0)), 1e-4f);
    yard.Frames(1);
    EXPECT_EQ(ChestYard::Count("RewardChest"), 0);
}

TEST(ChestManager, LeavingRemovesTheChestAndThePrompt) {
    ChestYard yard;
    yard.chests->SpawnChest();
    yard.Frames(62);
    yard.chests->Dump();
    yard.Frames(2);
    EXPECT_EQ(ChestYard::Count("RewardChest"), 0);
    EXPECT_EQ(ChestYard::Count("Coin"), 0);
    EXPECT_FALSE(yard.prompt->activeSelf());
}

// The yard's desktop lever sits on space, so the yard names another testing key.
TEST(ChestManager, TheTestingKeyIsTheOneTheSceneNames) {
    struct Case {
        const char* spawnKey;
        const char* pressed;
        bool spawns;
    };
    // An empty name and an unknown one must both leave the manager without a testing key, rather
    // than falling back to space.
    for (Case c : {Case{"space", "space", true}, Case{"c", "space", false}, Case{"c", "c", true}, Case{"", "space", false},
                   Case{"no such key", "space", false}}) {
        SCOPED_TRACE(std::string(c.spawnKey) + " / " + c.pressed);
        ChestYard yard;
        yard.chests->spawnKey = c.spawnKey;
        // The yard's constructor has already ticked once with the default key, so Start is called
        // again to take up the name just assigned.
        yard.chests->Start();  // a scene's value is checked when the chest manager starts
        auto& in = yard.world.GetSystem<InputSystem>();
        // The key is held for one tick and then released, which makes a single press; the 70 ticks
        // after it outlast the flight.
        in.Queue(InputEvent::Key(c.pressed, true));
        yard.Frames(1);
        in.Queue(InputEvent::Key(c.pressed, false));
        yard.Frames(70);
        EXPECT_EQ(yard.chests->LastChest() != nullptr, c.spawns);
    }
}

}  // namespace
