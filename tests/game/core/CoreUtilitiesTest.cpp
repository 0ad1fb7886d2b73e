/*
 * Checks the game's small shared helpers: lookup of a component by type, log texts, delayed
 * actions, and extensions for vectors, transforms, event triggers and random picks. Tests that
 * need objects open their own World first, since objects are created into the current one. The
 * random test needs no world but reseeds the shared generator before each comparison, because its
 * state carries on from one call to the next.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/core/ExtensionMethods.h"
#include "game/core/Helper.h"
#include "game/core/Singleton.h"

using namespace eng;

namespace {

// Two types on one template, so that a found Director can be told apart from an absent Keeper.
class Director : public Singleton<Director> {};
class Keeper : public Singleton<Keeper> {};
// Adds nothing of its own; it is the owner that sequences run on and stop with.
class Starter : public Behaviour {};

TEST(SingletonLookup, SearchesAgainUntilFoundAndAfterSceneChange) {
    World world;
    EXPECT_EQ(Director::Instance(), nullptr);  // nothing cached while absent
    Scene* first = world.CreateScene("first", 1);
    // New objects go into the active scene, so unloading this scene takes the Director with it.
    world.SetActiveScene(first);
    Director* d1 = GameObject::Create("d")->AddComponent<Director>();
    EXPECT_EQ(Director::Instance(), d1);
    EXPECT_EQ(Keeper::Instance(), nullptr);  // per-type storage
    world.UnloadScene(first);
    // The remembered instance died with its scene; the lookup has to notice that and give null,
    // not the old pointer.
    EXPECT_EQ(Director::Instance(), nullptr);
    Scene* second = world.CreateScene("second", 2);
    world.SetActiveScene(second);
    Director* d2 = GameObject::Create("d")->AddComponent<Director>();
    EXPECT_EQ(Director::Instance(), d2);
}

TEST(HelperLog, TextsPerArity) {
    World world;
    GameObject* ctx = GameObject::Create("ctx");
    LogCapture capture;
    Helper::Log();
    Helper::Log(ctx);
    Helper::Log(3, 7);
    Helper::LogWarning("a", 2.5f, true);
    // A trailing object is not joined into the text but becomes the entry's context, hence "1, 2,
    // 3, 4" below. With the object as the sole argument the text is "-", as with no arguments.
    Helper::LogError(1, 2, 3, 4, ctx);
    auto e = capture.entries();
    ASSERT_EQ(e.size(), 5u);
    EXPECT_EQ(e[0].message, "-");
    EXPECT_EQ(e[1].message, "-");
    EXPECT_EQ(e[1].context, "ctx");
    EXPECT_EQ(e[2].message, "3, 7");
    EXPECT_EQ(e[2].level, LogLevel::Info);
    EXPECT_EQ(e[3].message, "a, 2.5, True");
    EXPECT_EQ(e[3].level, LogLevel::Warning);
    EXPECT_EQ(e[4].message, "1, 2, 3, 4");
    EXPECT_EQ(e[4].level, LogLevel::Error);
    EXPECT_EQ(e[4].context, "ctx");
}

TEST(InvokeActionSequence, NeverSynchronousAndStopsWithOwner) {
    World world;
    Starter* s = GameObject::Create("s")->AddComponent<Starter>();
    int calls = 0;
    s->StartSequence(Helper::InvokeAction([&] { ++calls; }, 0));
    // Even a delay of 0 waits for the next tick; a caller can rely on the action not running
    // inside StartSequence.
    EXPECT_EQ(calls, 0);
    world.Tick(0.01f);
    EXPECT_EQ(calls, 1);

    s->StartSequence(Helper::InvokeAction([&] { ++calls; }, 1.0f));
    // Five ticks reach 0.5 s of the 1 s delay. The owner is then switched off, and ten more ticks
    // take the time to 1.5 s, past the moment when the action would have run.
    for (int i = 0; i < 5; ++i) world.Tick(0.1f);
    s->gameObject()->SetActive(false);
    for (int i = 0; i < 10; ++i) world.Tick(0.1f);
    EXPECT_EQ(calls, 1);
}

TEST(Extensions, FlatHelpersAndChangeAxis) {
    World world;
    EXPECT_EQ(ExtensionMethods::Flattened({1, 2, 3}), (Vector3{1, 0, 3}));
    // Heights 5 and -2 are left out, so only the steps of 3 and 4 count: the root of 9 + 16 is 5.
    EXPECT_FLOAT_EQ(ExtensionMethods::FlatDistance({0, 5, 0}, {3, -2, 4}), 5);
    Transform* t = GameObject::Create("t")->transform();
    t->SetPosition({1, 2, 3});
    // The new position is both returned and written to the transform, which the next line checks.
    EXPECT_EQ(ExtensionMethods::ChangeY(t, 9), (Vector3{1, 9, 3}));
    EXPECT_EQ(t->position(), (Vector3{1, 9, 3}));
}

TEST(Extensions, ListenersGoToTheFirstEntryOfTheirKind) {
    World world;
    auto* trig = GameObject::Create("t")->AddComponent<EventTrigger>();
    trig->triggers.resize(2);  // two PointerDown entries
    int calls = 0;
    // Kept in a variable because RemoveListener is later given the same handler to find the one to
    // take out.
    TriggerEvent::Handler h([&](const PointerEventData&) { ++calls; });
    ExtensionMethods::AddListener(trig, EventTriggerType::PointerDown, h);
    EXPECT_EQ(trig->triggers[0].callback.runtimeCount(), 1);
    EXPECT_EQ(trig->triggers[1].callback.runtimeCount(), 0);

    // No entry of this kind exists yet, so one is appended behind the two PointerDown entries, at
    // index 2.
    ExtensionMethods::AddListener(trig, EventTriggerType::PointerUp, h);
    ASSERT_EQ(trig->triggers.size(), 3u);
    EXPECT_EQ(trig->triggers[2].eventID, EventTriggerType::PointerUp);

    trig->Raise(EventTriggerType::PointerDown, {});
    EXPECT_EQ(calls, 1);
    ExtensionMethods::RemoveListener(trig, EventTriggerType::PointerDown, h);
    trig->Raise(EventTriggerType::PointerDown, {});
    EXPECT_EQ(calls, 1);

    // The entry now holds the handler twice, once added at run time and once persistent.
    // RemoveAllListeners takes out the first alone, so the raise brings calls from 1 to 2, not 3.
    trig->triggers[2].callback.AddPersistentListener(h);
    ExtensionMethods::RemoveAllListeners(trig, EventTriggerType::PointerUp);
    trig->Raise(EventTriggerType::PointerUp, {});
    EXPECT_EQ(calls, 2);  // the persistent one stays
    ExtensionMethods::RemoveAllListeners(trig, EventTriggerType::Drag);  // no entry: no effect
}

TEST(Extensions, RandomItemAndShuffleDrawOneSeedEach) {
    Random::InitState(7);
    Random::NextUInt();
    // The state after exactly one draw is the yardstick: reseeded alike, a pick must leave the
    // generator here, even when a single item leaves nothing to choose.
    const auto afterOneDraw = Random::state();
    Random::InitState(7);
    std::vector<int> one{42};
    EXPECT_EQ(ExtensionMethods::RandomItem(one), 42);
    EXPECT_EQ(Random::state(), afterOneDraw);

    std::vector<int> empty;
    try {
        ExtensionMethods::RandomItem(empty);
        FAIL();
    } catch (const IndexOutOfRangeException& e) {
        EXPECT_STREQ(e.what(), "Cannot select a random item from an empty list");
    }
    std::array<int, 0> none{};
    EXPECT_THROW(ExtensionMethods::RandomItem(none), IndexOutOfRangeException);
    // The span overload speaks of an array where the vector overload speaks of a list.
    try {
        ExtensionMethods::RandomItem(std::span<int>(none));
    } catch (const IndexOutOfRangeException& e) {
        EXPECT_STREQ(e.what(), "Cannot select a random item from an empty array");
    }

    // Empty and single shuffles still draw one seed and change nothing.
    Random::InitState(9);
    Random::NextUInt();
    auto expected = Random::state();
    Random::InitState(9);
    ExtensionMethods::Shuffle(empty);
    EXPECT_EQ(Random::state(), expected);
    ExtensionMethods::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{42});

    std::vector<int> many{1, 2, 3, 4, 5, 6, 7, 8};
    ExtensionMethods::Shuffle(many);
    // The shuffled order itself is not fixed by the test; sorting a copy shows that no item was
    // lost or doubled.
    std::vector<int> sorted = many;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

}  // namespace
