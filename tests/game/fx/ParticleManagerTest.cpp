/*
 * Plays pooled effects from a ParticleManager in a live World and checks which instance is used,
 * when it goes inactive again and where it lands in its queue. The fixture writes two small
 * prefabs to a temporary folder, points Content there, registers two kinds and ticks once, so a
 * test starts with filled queues. An index into queues() is the kind's position in _particleTypes,
 * and the front of a queue is the instance played next. Time moves by ticks of 0.1 s through
 * Frames, so lifetimes are counted in frames.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Content.h"
#include "game/fx/ParticleManager.h"

using namespace eng;

namespace {

/// A scene whose particle manager knows "Dust" (3 instances, 1 s) and "Dust2" (2 instances, 0.5 s),
/// with their prefabs in a content folder of the test's own.
class Particles : public testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        // The process id keeps test processes running side by side from sharing this folder, which
        // TearDown deletes.
        root = std::filesystem::temp_directory_path() / ("excavator-fx-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "prefabs");
        // The unnamed stream closes at the end of the statement, so the file is complete before a
        // template is loaded from it.
        std::ofstream(root / "prefabs/DustPuff.json") << R"({"name": "DustPuff"})";
        std::ofstream(root / "prefabs/DirtPuff.json") << R"({"name": "DirtPuff"})";
        Content::SetRoot(root.string());
        manager = GameObject::Create("ParticleManager")->AddComponent<ParticleManager>();
        // The order fixes the queue numbers used below: 0 is "Dust", 1 is "Dust2". The list must
        // be set before the first tick, which builds the queues from it.
        manager->_particleTypes = {{Template("prefabs/DustPuff.json"), "Dust", 1.0f, 3},
                                   {Template("prefabs/DirtPuff.json"), "Dust2", 0.5f, 2}};
        Frames(1);  // first frame: the queues are filled
    }
    void TearDown() override {
        Content::SetRoot("content");
        std::filesystem::remove_all(root);
    }
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) world.Tick(dt);
    }
    size_t Ready(int kind) const { return manager->queues()[static_cast<size_t>(kind)].size(); }
    // Call this before playing, while the queue still holds an instance: front() on an empty queue
    // is undefined.
    GameObject* Next(int kind) const { return manager->queues()[static_cast<size_t>(kind)].front().get(); }

    World world;
    std::filesystem::path root;
    ParticleManager* manager = nullptr;
};

TEST_F(Particles, InstancesAreMadeUpFrontInactive) {
    ASSERT_EQ(manager->queues().size(), 2u);
    EXPECT_EQ(Ready(0), 3u);
    EXPECT_EQ(Ready(1), 2u);
    for (const auto& ref : manager->queues()[0]) {
        EXPECT_FALSE(ref->activeSelf());
        EXPECT_EQ(ref->name(), "DustPuff");
    }
}

TEST_F(Particles, PlayedInstanceFacesAlongTheDirectionAtThePlace) {
    struct Case {
        Vector3 at, dir;
    } cases[] = {{{1, 2, 3}, Vector3::up()}, {{-4, 0, 9}, Vector3::right()}, {{0, 5, 0}, Vector3(0, 1, 1).normalized()}};
    // No tick runs between cases, so nothing returns: the three cases use up the three "Dust"
    // instances, and a fourth would find the queue empty.
    for (const Case& c : cases) {
        GameObject* puff = Next(0);
        manager->InstantiateParticle("Dust", c.at, c.dir);
        EXPECT_TRUE(puff->activeSelf());
        EXPECT_EQ(puff->transform()->position(), c.at);
        EXPECT_NEAR((puff->transform()->forward() - c.dir).magnitude(), 0, 1e-5f);
    }
}

TEST_F(Particles, KindsKeepTheirOwnQueuesAndLifetimes) {
    GameObject* dirt = Next(1);
    manager->InstantiateParticle("Dust2", {}, Vector3::up());
    EXPECT_EQ(Ready(0), 3u) << "Dust2 never takes a Dust instance";
    EXPECT_EQ(Ready(1), 1u);
    Frames(4);  // 0.4 s
    EXPECT_TRUE(dirt->activeSelf());
    // Six ticks make 0.6 s; stopping at five would leave the result to the rounding of 0.1 added
    // up to 0.5.
    Frames(2);  // past its 0.5 s
    EXPECT_FALSE(dirt->activeSelf());
    EXPECT_EQ(Ready(1), 2u);
    EXPECT_EQ(manager->queues()[1].back().get(), dirt) << "back of its own queue";
}

TEST_F(Particles, AtMostCountPlayAtOnceAndTheFirstReturnsToTheBack) {
    std::vector<GameObject*> played;
    for (int i = 0; i < 3; ++i) {
        played.push_back(Next(0));
        manager->InstantiateParticle("Dust", {}, Vector3::up());
        Frames(1);
    }
    EXPECT_EQ(Ready(0), 0u);
    for (GameObject* go : played) EXPECT_TRUE(go->activeSelf());
    {
        LogCapture log;
        manager->InstantiateParticle("Dust", {}, Vector3::up());
        EXPECT_TRUE(log.Contains("every \"Dust\" effect is playing"));
    }
    Frames(8);  // the first has played 1.1 s, the others 1.0 and 0.9
    EXPECT_FALSE(played[0]->activeSelf());
    // The second instance is right at its 1.0 s lifetime, so it may or may not be back; hence at
    // least one, with only the first and third checked by name.
    ASSERT_GE(Ready(0), 1u);
    EXPECT_EQ(manager->queues()[0].front().get(), played[0]);
    EXPECT_TRUE(played[2]->activeSelf());
}

TEST_F(Particles, UnknownNameIsLoggedAndPlaysNothing) {
    LogCapture log;
    manager->InstantiateParticle("dust", {}, Vector3::up());  // names are case-sensitive
    EXPECT_TRUE(log.Contains("dust be null"));
    EXPECT_EQ(Ready(0), 3u);
}

TEST_F(Particles, LastKindOfAGivenNameWins) {
    GameObject* m = GameObject::Create("Other");
    auto* twin = m->AddComponent<ParticleManager>();
    twin->_particleTypes = {{Template("prefabs/DustPuff.json"), "Dust", 1.0f, 1}, {Template("prefabs/DirtPuff.json"), "Dust", 1.0f, 1}};
    Frames(1);
    twin->InstantiateParticle("Dust", {}, Vector3::up());
    EXPECT_EQ(twin->queues()[0].size(), 1u);
    EXPECT_EQ(twin->queues()[1].size(), 0u);
}

TEST_F(Particles, InstancesGoWithTheScene) {
    // A Ref turns false once its object is destroyed, where a raw pointer would dangle. One object
    // waits in its queue and the other has left it, so both states are covered.
    Ref<GameObject> ready(Next(0));
    Ref<GameObject> playing(Next(1));
    manager->InstantiateParticle("Dust2", {}, Vector3::up());
    world.UnloadScene(world.activeScene());
    EXPECT_FALSE(ready);
    EXPECT_FALSE(playing);
}

}  // namespace
