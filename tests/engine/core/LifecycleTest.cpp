/*
 * Pins down the order in which the engine calls a component's lifecycle methods. Recorder
 * components append each call to a shared log, a scenario creates, toggles or destroys objects
 * between ticks, and the log is compared with the expected sequence. Most scenarios are rows of
 * kCases run by one parameterised test; those that need counts, shutdown, captured log output or a
 * lookup during Awake stand alone. A log given to recorders must be declared before its world,
 * since destruction runs in reverse order and shutdown writes to it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/World.h"
#include "support/Recorder.h"

using namespace eng;
using test::Recorder;
using Calls = std::vector<std::string>;

namespace {

// GoogleTest finds PrintTo through the parameter's namespace and uses it to show the case name in
// place of raw bytes.
struct LifecycleCase;
void PrintTo(const LifecycleCase& c, std::ostream* os);

struct LifecycleCase {
    const char* name;
    // Builds and drives the scenario; `log` receives the calls, `world` runs frames.
    std::function<void(World&, Calls&)> run;
    std::vector<std::string> expected;
};

void PrintTo(const LifecycleCase& c, std::ostream* os) { *os << c.name; }

class LifecycleOrder : public testing::TestWithParam<LifecycleCase> {};

TEST_P(LifecycleOrder, MatchesExpectedCalls) {
    Calls log;  // outlives the world, whose shutdown still records
    World world;
    GetParam().run(world, log);
    // Compared while the world still exists, so the calls made by its shutdown are not part of any
    // expected list.
    EXPECT_EQ(log, GetParam().expected);
}

// Frames of 5 ms keep fixed steps out of the way except where a case wants them.
const LifecycleCase kCases[] = {
    {"CreatedThenTwoFrames",
     [](World& w, Calls& log) {
         // Awake and OnEnable run inside AddComponent, while Start waits for the first tick.
         GameObject::Create("a")->AddComponent<Recorder>(&log, "a");
         w.Tick(0.005f);
         w.Tick(0.005f);
     },
     {"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate", "a.Update", "a.LateUpdate"}},

    {"FixedStepsComeBeforeUpdate",
     [](World& w, Calls& log) {
         GameObject::Create("a")->AddComponent<Recorder>(&log, "a");
         // Exactly one fixed step of 0.02 s. Start comes even before FixedUpdate, so a component
         // is started before any of its per-frame calls.
         w.Tick(0.02f);
     },
     {"a.Awake", "a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}},

    {"CreatedDuringUpdateStartsNextFrame",
     [](World& w, Calls& log) {
         auto* a = GameObject::Create("a")->AddComponent<Recorder>(&log, "a");
         bool made = false;
         // The flag is captured by value and changed inside the stored closure, so it persists
         // between updates and b is created only once.
         a->onUpdate = [&log, made](Recorder*) mutable {
             if (made) return;
             made = true;
             GameObject::Create("b")->AddComponent<Recorder>(&log, "b");
         };
         // b wakes in the middle of this frame's updates, but its Start and first Update wait for
         // the next tick, and it gets no LateUpdate in this one.
         w.Tick(0.005f);
         w.Tick(0.005f);
     },
     {"a.Awake", "a.OnEnable", "a.Start", "a.Update", "b.Awake", "b.OnEnable", "a.LateUpdate", "b.Start", "a.Update",
      "b.Update", "a.LateUpdate", "b.LateUpdate"}},

    {"InactiveObjectAwakesWhenActivated",
     [](World& w, Calls& log) {
         GameObject* go = GameObject::Create("a");
         // Done before the component is added; on an active object AddComponent would wake it
         // straight away.
         go->SetActive(false);
         go->AddComponent<Recorder>(&log, "a");
         w.Tick(0.005f);
         // A marker in the log: it comes first in the expected list, which proves that the earlier
         // tick called nothing.
         log.push_back("activate");
         go->SetActive(true);
         w.Tick(0.005f);
     },
     {"activate", "a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}},

    {"DisabledAndReEnabledStartsOnce",
     [](World& w, Calls& log) {
         auto* r = GameObject::Create("a")->AddComponent<Recorder>(&log, "a");
         w.Tick(0.005f);
         r->SetEnabled(false);
         // A frame while disabled adds nothing to the log. Enabling again brings OnEnable, but no
         // second Awake or Start.
         w.Tick(0.005f);
         r->SetEnabled(true);
         w.Tick(0.005f);
     },
     {"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate", "a.OnDisable", "a.OnEnable", "a.Update",
      "a.LateUpdate"}},

    {"ParentDeactivationReachesChildren",
     [](World& w, Calls& log) {
         GameObject* p = GameObject::Create("p");
         GameObject* c = GameObject::Create("c");
         c->transform()->SetParent(p->transform());
         p->AddComponent<Recorder>(&log, "p");
         c->AddComponent<Recorder>(&log, "c");
         w.Tick(0.005f);
         // Drops the start-up calls so the expected list begins with the deactivation.
         log.clear();
         p->SetActive(false);
         w.Tick(0.005f);
         // The child is already inactive through its parent, so clearing its own flag records
         // nothing more.
         c->SetActive(false);
         p->SetActive(true);  // the child stays inactive: its own flag is off
         w.Tick(0.005f);
     },
     {"p.OnDisable", "c.OnDisable", "p.OnEnable", "p.Update", "p.LateUpdate"}},

    {"DestroyedInAwakeNeverEnables",
     [](World& w, Calls& log) {
         GameObject* go = GameObject::Create("a");
         auto* r = go->AddComponent<Recorder>(&log, "a");
         (void)r;
         w.Tick(0.005f);
         log.clear();
         GameObject* b = GameObject::Create("b");
         // Keeps Awake from running inside AddComponent, which leaves time to set onAwake first.
         b->SetActive(false);
         auto* rb = b->AddComponent<Recorder>(&log, "b");
         // The object is never enabled, so neither OnEnable nor OnDisable is called; OnDestroy
         // still comes at the end of the next frame.
         rb->onAwake = [](Recorder* self) { Destroy(self->gameObject()); };
         b->SetActive(true);
         w.Tick(0.005f);
     },
     {"b.Awake", "a.Update", "a.LateUpdate", "b.OnDestroy"}},

    {"DestroyIsDeferredToEndOfFrame",
     [](World& w, Calls& log) {
         auto* a = GameObject::Create("a")->AddComponent<Recorder>(&log, "a");
         auto* b = GameObject::Create("b")->AddComponent<Recorder>(&log, "b");
         w.Tick(0.005f);
         log.clear();
         // The Ref reads empty once b is gone, so the second frame's update skips the call. A raw
         // pointer would dangle there.
         a->onUpdate = [rb = Ref<Recorder>(b)](Recorder*) {
             if (rb) Destroy(rb->gameObject());
         };
         w.Tick(0.005f);
         w.Tick(0.005f);
     },
     {"a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate", "b.OnDisable", "b.OnDestroy", "a.Update",
      "a.LateUpdate"}},

    {"DisabledComponentOnActivatedObjectAwakesOnly",
     [](World& w, Calls& log) {
         GameObject* go = GameObject::Create("a");
         go->SetActive(false);
         auto* r = go->AddComponent<Recorder>(&log, "a");
         // Activation then brings only Awake; OnEnable, Start and the updates wait until the
         // component is enabled after the first tick.
         r->SetEnabled(false);
         go->SetActive(true);
         w.Tick(0.005f);
         r->SetEnabled(true);
         w.Tick(0.005f);
     },
     {"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}},
};

// The names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Cases, LifecycleOrder, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<LifecycleCase>& i) { return std::string(i.param.name); });

TEST(Lifecycle, FixedStepsFollowAccumulatedTime) {
    Calls log;  // outlives the world, whose shutdown still records
    World world;
    GameObject::Create("a")->AddComponent<Recorder>(&log, "a");
    // 0.05 s in frames of 1/60 s: two fixed steps by the third frame, the rest carried.
    int fixed = 0;
    // Frames last about 16.7 ms. The first makes no step, the second reaches 33.3 ms and takes
    // one, carrying 13.3, and each later frame also has enough for one step, which makes five.
    for (int i = 0; i < 6; ++i) world.Tick(1.0f / 60.0f);
    for (auto& l : log) fixed += l == "a.FixedUpdate";
    EXPECT_EQ(fixed, 5);  // 0.1 s / 0.02 s
}

TEST(Lifecycle, DestroyTwiceIsHarmless) {
    Calls log;  // outlives the world, whose shutdown still records
    World world;
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Recorder>(&log, "a");
    // Both calls come before the tick that carries out the destruction, so the second meets an
    // object already marked.
    Destroy(go);
    Destroy(go);
    world.Tick(0.01f);
    EXPECT_EQ(std::count(log.begin(), log.end(), "a.OnDestroy"), 1);
}

TEST(Lifecycle, ShutdownDisablesAndDestroys) {
    Calls log;
    {
        World world;
        GameObject::Create("a")->AddComponent<Recorder>(&log, "a");
        world.Tick(0.01f);
    }
    // Stops the test here if the log is too short, because size() - 2 would wrap around in the
    // index below.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], "a.OnDisable");
    EXPECT_EQ(log.back(), "a.OnDestroy");
}

TEST(Lifecycle, ExceptionInUpdateIsLoggedAndOthersRun) {
    Calls log;  // outlives the world, whose shutdown still records
    World world;
    LogCapture capture;
    auto* a = GameObject::Create("a")->AddComponent<Recorder>(&log, "a");
    // Created after a and therefore updated after it, so its Update shows that the loop went on
    // past the exception.
    GameObject::Create("b")->AddComponent<Recorder>(&log, "b");
    a->onUpdate = [](Recorder*) { throw std::runtime_error("boom"); };
    world.Tick(0.01f);
    EXPECT_TRUE(capture.Contains("boom"));
    EXPECT_NE(std::find(log.begin(), log.end(), "b.Update"), log.end());
}

}  // namespace

namespace {

// Searches its children from Awake, the earliest moment at which a component can see the state of
// the tree.
struct ChildFinder : eng::Behaviour {
    bool foundChild = false;
    void Awake() override { foundChild = GetComponentInChildren<test::Recorder>() != nullptr; }
};

TEST(Lifecycle, ActivationMarksTheWholeTreeBeforeTheFirstAwake) {
    World world;
    GameObject* parent = GameObject::Create("parent");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("child");
    child->transform()->SetParent(parent->transform());
    child->AddComponent<Recorder>();
    auto* finder = parent->AddComponent<ChildFinder>();
    // The default child search skips inactive objects, so the child must already count as active
    // when the parent's Awake runs.
    parent->SetActive(true);
    EXPECT_TRUE(finder->foundChild);
}

}  // namespace
