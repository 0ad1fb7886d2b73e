/*
 * Covers how objects live, are found, copied and unloaded, and how events behave while they
 * change. Object tests build a small tree in their own world and hold it through raw pointers or
 * Refs; a Ref is the one to ask after destruction, since it turns empty. Event tests need no world
 * and watch their handlers through counters.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/AtomicEvent.h"
#include "engine/core/Event.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/core/Platform.h"

using namespace eng;

namespace {

struct Health : Behaviour {
    int hp = 3;
    void Hit() { --hp; }
};
struct Armor : Behaviour {};

TEST(Refs, ReadEmptyOnceDestroyedAndRefuseCalls) {
    World world;
    GameObject* go = GameObject::Create("a");
    Ref<Health> ref = go->AddComponent<Health>();
    Ref<GameObject> obj = go;
    Destroy(go);
    EXPECT_TRUE(ref);  // destruction waits for the end of the frame
    world.Tick(0.01f);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(obj);
    EXPECT_EQ(ref.get(), nullptr);
    LogCapture capture;
    // Calling through an empty Ref throws before Hit is reached, and also leaves a message in the
    // log.
    EXPECT_THROW(ref->Hit(), NullReferenceException);
    EXPECT_TRUE(capture.Contains("empty reference"));
    // A new object in the same slot does not revive the old handle.
    GameObject* again = GameObject::Create("b");
    again->AddComponent<Health>();
    EXPECT_FALSE(ref);
}

TEST(Lookups, ComponentsInChildrenAndParents) {
    World world;
    GameObject* root = GameObject::Create("root");
    GameObject* mid = GameObject::Create("mid");
    GameObject* leaf = GameObject::Create("leaf");
    mid->transform()->SetParent(root->transform());
    leaf->transform()->SetParent(mid->transform());
    Health* h = leaf->AddComponent<Health>();
    Armor* a = root->AddComponent<Armor>();
    mid->AddComponent<Health>();
    // The search goes from the top down: mid is found before leaf, although leaf received its
    // Health first.
    EXPECT_EQ(root->GetComponentInChildren<Health>(), mid->GetComponent<Health>());
    EXPECT_EQ(leaf->GetComponentInParent<Armor>(), a);
    EXPECT_EQ(root->GetComponentsInChildren<Health>().size(), 2u);
    // leaf becomes inactive along with its parent, so the default searches find no Health at all.
    // Passing true includes inactive objects.
    mid->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Health>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Health>(true), mid->GetComponent<Health>());
    EXPECT_EQ(root->GetComponentsInChildren<Health>(true).size(), 2u);
    EXPECT_EQ(FindObjectOfType<Health>(), nullptr);
    mid->SetActive(true);
    EXPECT_EQ(FindObjectsOfType<Health>().size(), 2u);
    (void)h;
}

TEST(Lookups, FindSkipsInactiveAndTagged) {
    World world;
    GameObject* cam = GameObject::Create("cam");
    cam->SetTag("MainCamera");
    // Find by name passes over inactive objects, so this one must not be returned.
    GameObject::Create("hidden")->SetActive(false);
    EXPECT_EQ(GameObject::FindWithTag("MainCamera"), cam);
    EXPECT_EQ(GameObject::Find("hidden"), nullptr);
    EXPECT_EQ(GameObject::Find("cam"), cam);
}

TEST(Instantiate, CopiesTreeComponentsAndFields) {
    World world;
    GameObject* src = GameObject::Create("lump");
    src->transform()->SetLocalScale({2, 2, 2});
    src->SetLayer(10);
    Health* h = src->AddComponent<Health>();
    h->hp = 7;
    GameObject* child = GameObject::Create("child");
    child->transform()->SetParent(src->transform());
    child->transform()->SetLocalPosition({0, 1, 0});
    child->SetActive(false);
    // The copy takes the given position but keeps the source's scale of 2, so the child's local
    // (0, 1, 0) ends up at world (5, 2, 0).
    GameObject* copy = Instantiate(src, {5, 0, 0}, Quaternion::identity());
    EXPECT_EQ(copy->name(), "lump(Clone)");
    EXPECT_EQ(copy->layer(), 10);
    ASSERT_NE(copy->GetComponent<Health>(), nullptr);
    EXPECT_EQ(copy->GetComponent<Health>()->hp, 7);
    EXPECT_NE(copy->GetComponent<Health>(), h);
    Transform* cc = copy->transform()->Find("child");
    ASSERT_NE(cc, nullptr);
    // The child's own inactive flag is copied too, and Transform::Find still reaches an inactive
    // child.
    EXPECT_FALSE(cc->gameObject()->activeSelf());
    EXPECT_NEAR(cc->position().x, 5, 1e-4);
    EXPECT_NEAR(cc->position().y, 2, 1e-4);
    // A copy of a copy works too.
    EXPECT_EQ(Instantiate(copy)->GetComponent<Health>()->hp, 7);
}

TEST(Scenes, PersistentObjectsSurviveUnload) {
    World world;
    Scene* level = world.CreateScene("level", 1);
    // New objects go into the active scene, so both objects below start out in level.
    world.SetActiveScene(level);
    GameObject* keep = GameObject::Create("manager");
    GameObject* gone = GameObject::Create("prop");
    // Moves the object into the persistent scene, which takes it out of reach of the unload.
    DontDestroyOnLoad(keep);
    Ref<GameObject> k = keep, g = gone;
    // Takes effect at once: the Refs are checked with no tick in between.
    world.UnloadScene(level);
    EXPECT_TRUE(k);
    EXPECT_FALSE(g);
    EXPECT_EQ(keep->scene(), world.persistentScene());
}

TEST(Layers, SetLayerOutOfRangeIsRefused) {
    World world;
    LogCapture capture;
    GameObject* go = GameObject::Create("a");
    go->SetLayer(40);
    // A refused layer leaves the old one in place and logs the valid range.
    EXPECT_EQ(go->layer(), 0);
    EXPECT_TRUE(capture.Contains("layers are 0 to 31"));
    EXPECT_EQ(Layers::NameToLayer("Terrain"), 8);
    // Each layer sets the bit of its number: 256 | 512 = 768.
    EXPECT_EQ(Layers::GetMask({"Terrain", "Rock"}), (1 << 8) | (1 << 9));
}

struct Counter {
    int n = 0;
    void Bump() { ++n; }
};

TEST(Events, AddRemoveRaiseWhileRaising) {
    Event<> e;
    e.Raise();  // empty: nothing happens
    Counter c;
    int lateCalls = 0;
    Event<>::Handler late([&] { ++lateCalls; });
    // Captures late by reference, so late has to be declared before it.
    Event<>::Handler adder([&] { e.Add(late); });
    e.Add(&c, &Counter::Bump);
    e.Add(adder);
    e.Raise();
    EXPECT_EQ(c.n, 1);
    EXPECT_EQ(lateCalls, 0);  // added while raising: waits for the next raise
    // Without this the next raise would add late a second time.
    e.Remove(adder);
    e.Remove(&c, &Counter::Bump);  // removal by (object, member) pair
    e.Raise();
    EXPECT_EQ(c.n, 1);
    EXPECT_EQ(lateCalls, 1);
    e.Remove(late);
    e.Remove(late);  // removing what is not there is harmless
    e.Raise();
    EXPECT_EQ(lateCalls, 1);
    EXPECT_TRUE(e.empty());
}

// The token is captured by reference because its value is known only after the second Add. The
// first handler runs first and removes the second, which must then be skipped in the same raise.
TEST(Events, RemovingDuringRaiseSkipsTheHandler) {
    Event<int> e;
    int second = 0;
    int token = 0;
    e.Add([&](int) { e.RemoveToken(token); });
    token = e.Add([&](int v) { second += v; });
    e.Raise(5);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(e.count(), 1);
}

TEST(AtomicEvents, ConcurrentAddAndRemoveLoseNothing) {
    if (!kHasThreads) GTEST_SKIP() << "this build runs on one thread";
    AtomicEvent<> ev;
    std::vector<AtomicEvent<>::Handler> handlers;
    std::atomic<int> calls{0};
    for (int i = 0; i < 400; ++i) handlers.emplace_back([&] { ++calls; });
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            // Each thread takes every fourth handler, 100 in all, then removes every second one of
            // its own. No remove can come before its add, and 4 * 50 = 200 handlers remain.
            for (int i = t; i < 400; i += 4) ev.Add(handlers[i]);
            for (int i = t; i < 400; i += 8) ev.Remove(handlers[i]);
        });
    // Raising waits until all threads have finished, so the count and the calls are final.
    for (auto& th : threads) th.join();
    EXPECT_EQ(ev.count(), 200);
    ev.Raise();
    EXPECT_EQ(calls.load(), 200);
}

}  // namespace
