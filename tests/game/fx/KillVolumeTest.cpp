/*
 * Checks that DestroyTriggerOrCollision switches off what falls into the kill volume or lands on a
 * solid body, and that pooled debris can then be used again. The debris and the volume are built
 * from the game's prefabs and moved by stepping the physics. An inactive copy counts as free, so
 * switching it off is also what returns it to its pool.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Content.h"
#include "engine/data/Template.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/fx/DestroyTriggerOrCollision.h"
#include "game/fx/ObjectPoolingManager.h"

using namespace eng;

namespace {

/// Debris from the game's own prefabs, pooled, falling onto a kill volume.
class KillVolume : public testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        Content::SetRoot(EXCAVATOR_SOURCE_DIR "/content");
        ObjectPoolingManager::Instance().Clear();
    }
    void TearDown() override {
        // TearDown() runs before the world member is destroyed, so the shared manager drops its
        // objects while they still exist.
        ObjectPoolingManager::Instance().Clear();
        Content::SetRoot("content");
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Tick(Time::fixedDeltaTime());
    }
    ObjectPoolingManager& pools() { return ObjectPoolingManager::Instance(); }

    World world;
};

TEST_F(KillVolume, PrefabPoolsAreNamedAfterTheirRootAndKeepItsScale) {
    // The pool takes the name of the prefab's root object, which differs from the file name in its
    // first letter.
    struct Case {
        const char* prefab;
        const char* root;
    } cases[] = {{"prefabs/debrisRock1.json", "DebrisRock1"}, {"prefabs/debrisRock2.json", "DebrisRock2"}};
    for (const Case& c : cases) {
        LogCapture log;
        Template rock(c.prefab);
        ASSERT_TRUE(pools().CreatePool(rock, 3, 4, false)) << c.prefab;
        EXPECT_FALSE(pools().CreatePool(rock, 3, 4, false)) << "the same template again";
        std::string name = pools().PoolNameOf(rock);
        EXPECT_EQ(name, c.root);
        // Three copies are made up front with room for a fourth; the refused second call has added
        // none.
        EXPECT_EQ(pools().GetObjectCount(name), 3);
        GameObject* original = pools().GetTemplate(name);
        ASSERT_NE(original, nullptr);
        EXPECT_FALSE(original->activeSelf()) << "the model itself never plays";
        GameObject* copy = pools().GetObject(name);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->transform()->localScale(), original->transform()->localScale());
        EXPECT_NE(copy->GetComponent<Rigidbody>(), nullptr);
        // A prefab can load with errors and still give an object, so the log is checked as well.
        for (const LogEntry& e : log.entries()) EXPECT_NE(e.level, LogLevel::Error) << c.prefab << " loads cleanly: " << e.message;
    }
}

TEST_F(KillVolume, DebrisFallingIntoTheVolumeIsDeactivatedAndGoesBackToItsPool) {
    GameObject* volume = Template("prefabs/poolKillVolume.json").Instantiate({0, -5, 0}, Quaternion::identity());
    ASSERT_NE(volume, nullptr);
    ASSERT_NE(volume->GetComponent<DestroyTriggerOrCollision>(), nullptr);
    Template rock("prefabs/debrisRock2.json");
    pools().CreatePool(rock, 2, 2, false);
    std::string name = pools().PoolNameOf(rock);
    GameObject* a = pools().GetObject(name);
    GameObject* b = pools().GetObject(name);
    a->transform()->SetPosition({0, -3, 0});
    // Set three units to the side so that the two rocks fall apart from each other.
    b->transform()->SetPosition({3, -3, 0});
    // A Ref turns false once its object is destroyed, which the raw pointer could not show.
    Ref<GameObject> kept(a);
    Steps(60);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    EXPECT_TRUE(kept) << "deactivated, not destroyed";
    // Both rocks are free by now, and the one made first is handed out first.
    EXPECT_EQ(pools().GetObject(name), a) << "free again for the next spawn";
}

TEST_F(KillVolume, SolidBodyDeactivatesWhatHitsIt) {
    GameObject* floor = GameObject::Create("Floor");
    floor->transform()->SetPosition({0, -1, 0});
    // The floor's top is at y = -0.5, so the crate, starting at 1, falls onto it.
    floor->AddComponent<BoxCollider>()->size = {10, 1, 10};
    floor->AddComponent<DestroyTriggerOrCollision>();
    GameObject* box = GameObject::Create("Crate");
    box->transform()->SetPosition({0, 1, 0});
    box->AddComponent<Rigidbody>();
    box->AddComponent<BoxCollider>();
    Steps(60);
    EXPECT_FALSE(box->activeSelf());
    // The component switches off the other object and leaves its own active.
    EXPECT_TRUE(floor->activeSelf());
}

}  // namespace
