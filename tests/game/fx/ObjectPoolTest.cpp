/*
 * Checks how the pool manager hands out, grows, refuses and puts away copies of a template object.
 * GetObject wakes an inactive copy or, when all are in use, makes another up to the maximum;
 * deactivating a copy is enough to give it back. Pools are looked up by the name of their template
 * in one shared manager, so it is emptied around each test and CreatePool has to come before a
 * request.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/fx/ObjectPoolingManager.h"

using namespace eng;

namespace {

class Pools : public testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        ObjectPoolingManager::Instance().Clear();
        rock = GameObject::Create("DebrisRock");
        // Position and scale differ from the defaults, so a test can tell that copies drop the
        // first and keep the second.
        rock->transform()->SetPosition({4, 5, 6});
        rock->transform()->SetLocalScale({2, 2, 2});
    }
    void TearDown() override { ObjectPoolingManager::Instance().Clear(); }
    ObjectPoolingManager& pools() { return ObjectPoolingManager::Instance(); }

    World world;
    GameObject* rock = nullptr;
};

TEST_F(Pools, MadeUpFrontInactiveAtTheOriginAndKeptAcrossScenes) {
    // Five copies are made at once and the pool may grow to eight.
    ASSERT_TRUE(pools().CreatePool(rock, 5, 8, false));
    ASSERT_EQ(pools().GetObjectCount("DebrisRock"), 5);
    for (int i = 0; i < 5; ++i) {
        GameObject* copy = pools().GetObjectWithIndex("DebrisRock", i);
        ASSERT_NE(copy, nullptr);
        EXPECT_FALSE(copy->activeSelf());
        EXPECT_EQ(copy->transform()->position(), Vector3::zero());
        EXPECT_EQ(copy->transform()->localScale(), Vector3(2, 2, 2)) << "the template's scale is kept";
        EXPECT_EQ(copy->scene(), world.persistentScene());
    }
}

TEST_F(Pools, GrowsToItsMaximumOnlyWhenEveryCopyIsInUse) {
    ASSERT_TRUE(pools().CreatePool(rock, 250, 300, false));
    std::vector<GameObject*> handedOut;
    for (int i = 0; i < 250; ++i) handedOut.push_back(pools().GetObject("DebrisRock"));
    EXPECT_EQ(pools().GetObjectCount("DebrisRock"), 250) << "the first 250 come from the pool";
    GameObject* extra = pools().GetObject("DebrisRock");
    ASSERT_NE(extra, nullptr);
    EXPECT_TRUE(extra->activeSelf());
    EXPECT_EQ(extra->scene(), world.persistentScene());
    EXPECT_EQ(pools().GetObjectCount("DebrisRock"), 251);
    // Starts at 251 because that many copies exist; 49 more requests fill the pool to 300.
    for (int i = 251; i < 300; ++i) ASSERT_NE(pools().GetObject("DebrisRock"), nullptr) << "request " << i + 1;
    EXPECT_EQ(pools().GetObject("DebrisRock"), nullptr) << "the 301st concurrent request";
    EXPECT_EQ(pools().GetObjectCount("DebrisRock"), 300);

    handedOut[7]->SetActive(false);  // given back
    // The pool is at its maximum, so the copy just given back is the one thing it can return.
    EXPECT_EQ(pools().GetObject("DebrisRock"), handedOut[7]);
}

TEST_F(Pools, HandsOutTheEarliestMadeInactiveCopy) {
    pools().CreatePool(rock, 4, 4, false);
    std::vector<GameObject*> all;
    for (int i = 0; i < 4; ++i) all.push_back(pools().GetObject("DebrisRock"));
    // Given back in the reverse of the order they were made, to show that the order of return does
    // not matter.
    all[3]->SetActive(false);
    all[1]->SetActive(false);
    EXPECT_EQ(pools().GetObject("DebrisRock"), all[1]);
    EXPECT_EQ(pools().GetObject("DebrisRock"), all[3]);
    EXPECT_EQ(pools().GetObject("DebrisRock"), nullptr);
}

TEST_F(Pools, SecondPoolOfTheSameNameIsRefused) {
    EXPECT_TRUE(pools().CreatePool(rock, 3, 5, false));
    // A different object with the same name: the name alone decides, and the refused call leaves
    // the count at 3.
    GameObject* twin = GameObject::Create("DebrisRock");
    EXPECT_FALSE(pools().CreatePool(twin, 10, 20, true));
    EXPECT_EQ(pools().GetObjectCount("DebrisRock"), 3);
}

TEST_F(Pools, DeactivatePoolPutsActiveCopiesAway) {
    pools().CreatePool(rock, 3, 3, false);
    GameObject* truck = GameObject::Create("Truck");
    GameObject* a = pools().GetObject("DebrisRock");
    GameObject* b = pools().GetObject("DebrisRock");
    // Moved under another parent and turned, so that putting it away has a parent, a position and
    // a rotation to undo.
    a->transform()->SetParent(truck->transform());
    a->transform()->SetPositionAndRotation({1, 2, 3}, Quaternion::Euler(0, 90, 0));
    b->transform()->SetPosition({7, 0, 0});
    pools().DeactivatePool("DebrisRock");
    for (GameObject* go : {a, b}) {
        EXPECT_FALSE(go->activeSelf());
        EXPECT_EQ(go->transform()->parent(), nullptr);
        EXPECT_EQ(go->transform()->position(), Vector3::zero());
        EXPECT_EQ(go->transform()->rotation(), Quaternion::identity());
        EXPECT_EQ(go->scene(), world.persistentScene());
    }
    EXPECT_EQ(pools().GetObject("DebrisRock"), a);
}

TEST_F(Pools, UnknownPoolsAreReportedAndGiveNothing) {
    LogCapture log;
    EXPECT_EQ(pools().GetObject("Nope"), nullptr);
    EXPECT_EQ(pools().GetObjectCount("Nope"), 0);
    EXPECT_EQ(pools().GetObjectWithIndex("Nope", 0), nullptr);
    pools().DeactivatePool("Nope");
    // Four calls name the missing pool and each reports it once.
    EXPECT_EQ(log.Count("there is no pool named \"Nope\""), 4);
}

TEST_F(Pools, DestroyedCopiesNoLongerCountAgainstTheMaximum) {
    pools().CreatePool(rock, 2, 2, false);
    GameObject* a = pools().GetObject("DebrisRock");
    pools().GetObject("DebrisRock");
    Destroy(a);
    // The destruction is carried out during the tick, so the pool is asked again after it.
    world.Tick(0.02f);
    GameObject* again = pools().GetObject("DebrisRock");
    // The other copy is still in use and the maximum is 2, so this would be null if the destroyed
    // copy still counted.
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->activeSelf());
    // The surviving copy and the new one.
    EXPECT_EQ(pools().GetObjectCount("DebrisRock"), 2);
}

}  // namespace
