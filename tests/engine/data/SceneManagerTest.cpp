/*
 * Tests scene loading while a world is running: the build list, background loads, the order of
 * callbacks during a switch, the values read from a file, and loads that fail. A load is finished
 * by ticking the world, so each LoadScene call is followed by a tick before the result is checked.
 * Background loads are polled with ticks and short sleeps, or run to the end with RunUntilDone.
 * The first group works on a shared fixture folder, the second writes its own scenes and loads
 * them by file name.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "DataFixture.h"

using namespace eng;
using datatest::Probe;
using datatest::Tracker;

namespace {

// Gives the position of the first matching entry, or -1 when the call was never recorded.
int IndexOf(const std::vector<std::string>& calls, const std::string& call) {
    auto it = std::find(calls.begin(), calls.end(), call);
    return it == calls.end() ? -1 : static_cast<int>(it - calls.begin());
}

}  // namespace

using SceneManagerTest = FixtureContent;

// A listed scene whose file is missing still counts, so the list has three entries and the later
// indexes would not move. Reading the settings again reports that entry by its zero-based place,
// scenes[2].
TEST_F(SceneManagerTest, BuildListComesFromBuildJson) {
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 3);
    EXPECT_EQ(SceneManager::SceneFile(1), "scenes/Second.json");
    DataProblems problems;
    SceneManager::LoadBuildSettings(problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].ToString(), "build.json: scenes[2]: scene file 'scenes/Missing.json' does not exist");
}

TEST_F(SceneManagerTest, AsyncLoadHoldsAtNinetyPercentUntilAllowed) {
    SceneManager::LoadScene(0);
    world->Tick(1.0f / 60);
    ASSERT_EQ(SceneManager::activeSceneBuildIndex(), 0);

    auto op = SceneManager::LoadSceneAsync(1);
    // Has to be set before the next tick, because a tick can activate a scene that has finished
    // reading.
    op->allowSceneActivation = false;
    // The sleep gives the background read real time to finish, and the limit of 2000 turns keeps a
    // stuck load from hanging the test.
    for (int i = 0; i < 2000 && op->progress() < 0.9f; ++i) {
        world->Tick(1.0f / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    // Extra ticks show that the load is really held and not merely slow to finish.
    for (int i = 0; i < 5; ++i) world->Tick(1.0f / 60);
    EXPECT_FALSE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 0.9f) << "held back, progress stops at 0.9";
    EXPECT_EQ(SceneManager::activeSceneBuildIndex(), 0) << "the old scene stays while held";

    op->allowSceneActivation = true;
    // Everything was read beforehand, so a single tick after permission is enough to switch
    // scenes.
    world->Tick(1.0f / 60);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(SceneManager::activeSceneBuildIndex(), 1);
    EXPECT_EQ(SceneManager::activeScene()->name(), "Second");
    EXPECT_EQ(op->scene(), SceneManager::activeScene());
}

TEST_F(SceneManagerTest, SwitchDestroysTheOldSceneBeforeTheNewOneWakes) {
    SceneManager::LoadScene(0);
    world->Tick(1.0f / 60);
    // Drops the calls recorded while the first scene loaded, so the log holds only what the switch
    // causes.
    Tracker::Calls().clear();
    auto op = SceneManager::LoadSceneAsync(1);
    RunUntilDone(op);
    auto& calls = Tracker::Calls();
    int oldDisable = IndexOf(calls, "old.OnDisable"), oldDestroy = IndexOf(calls, "old.OnDestroy");
    int newAwake = IndexOf(calls, "new.Awake"), newEnable = IndexOf(calls, "new.OnEnable");
    int newStart = IndexOf(calls, "new.Start"), newUpdate = IndexOf(calls, "new.Update");
    // Each later position must be greater than the one before it, so once this first one is known
    // to be present, a missing call (-1) anywhere in the chain fails its comparison.
    ASSERT_GE(oldDisable, 0);
    EXPECT_LT(oldDisable, oldDestroy);
    EXPECT_LT(oldDestroy, newAwake);
    EXPECT_LT(newAwake, newEnable);
    EXPECT_LT(newEnable, newStart);
    EXPECT_LT(newStart, newUpdate) << "Start comes before the first Update, in the same frame";
    // Here -1 is the wanted result: the call must not be in the log at all.
    EXPECT_EQ(IndexOf(calls, "keeper.OnDisable"), -1) << "an object marked to survive stays";
    EXPECT_NE(GameObject::Find("Keeper"), nullptr);
    EXPECT_EQ(GameObject::Find("Old"), nullptr);
}

TEST_F(SceneManagerTest, FieldsReferencesAndPosesComeFromTheFile) {
    LogCapture log;
    auto op = SceneManager::LoadScene(1);
    world->Tick(1.0f / 60);
    ASSERT_TRUE(op->isDone());
    // Problem lines begin with the file and a colon, so this text would show up if a value in the
    // scene had been refused.
    EXPECT_FALSE(log.Contains("Second.json:")) << "a clean scene reports nothing";
    GameObject* rig = GameObject::Find("Rig");
    ASSERT_NE(rig, nullptr);
    EXPECT_EQ(rig->layer(), 11);
    EXPECT_EQ(rig->transform()->position(), Vector3(1, 2, 3));
    // The angle is compared with a tolerance because it may pick up rounding when the rotation is
    // converted.
    EXPECT_NEAR(rig->transform()->eulerAngles().y, 90, 1e-3);
    Probe* p = rig->GetComponent<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->count, 7);
    EXPECT_FLOAT_EQ(p->speed, 0.5f);
    EXPECT_TRUE(p->loud);
    EXPECT_EQ(p->label, "rig probe");
    EXPECT_EQ(p->mode, datatest::Mode::Carry);
    EXPECT_EQ(p->ease, Ease::InOutSine);
    EXPECT_EQ(p->size, Vector2(3, 4));
    EXPECT_EQ(p->weights, Vector4(0, 1, 0, 1));
    // A colour byte of 128 becomes 128 / 255, about 0.502, in green and alpha alike.
    EXPECT_NEAR(p->tint.g, 128 / 255.0f, 1e-6);
    EXPECT_NEAR(p->tint.a, 128 / 255.0f, 1e-6);
    // Guards the access to keys[1] on the next line.
    ASSERT_EQ(p->curve.length(), 2);
    EXPECT_FLOAT_EQ(p->curve.keys[1].outTangent, 0.5f);
    EXPECT_EQ(p->steps, (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(p->modes, (std::vector<datatest::Mode>{datatest::Mode::Idle, datatest::Mode::Carry}));
    EXPECT_FLOAT_EQ(p->reach(), 9.0f) << "inherited field";
    Transform* arm = rig->transform()->Find("Arm");
    GameObject* tip = arm->Find("Tip")->gameObject();
    EXPECT_EQ(p->target.get(), tip) << "references reach inactive objects";
    EXPECT_FALSE(tip->activeSelf());
    EXPECT_EQ(tip->tag(), "MovableObject");
    EXPECT_EQ(p->pivot.get(), arm);
    EXPECT_EQ(p->partner.get(), p);
    ASSERT_EQ(p->targets.size(), 3u);
    EXPECT_EQ(p->targets[0].get(), GameObject::Find("Late"));
    // An empty entry keeps its place in the list, so the size is still 3.
    EXPECT_FALSE(p->targets[2]);
    EXPECT_EQ(p->spawn.path, "prefabs/Lump.json");
    EXPECT_TRUE(rig->GetComponent<Tracker>()->foundInAwake) << "Awake sees every object of the load, later roots too";
}

// Spawns the same template twice, once at a position and once under a parent. Comparing the two
// copies shows that each one's references lead into itself and not into the other copy.
TEST_F(SceneManagerTest, TemplatesSpawnPrefabCopiesWithTheirOwnReferences) {
    SceneManager::LoadScene(1);
    world->Tick(1.0f / 60);
    Probe* p = GameObject::Find("Rig")->GetComponent<Probe>();
    GameObject* a = p->spawn.Instantiate(Vector3(5, 0, 0), Quaternion::identity());
    GameObject* b = p->spawn.Instantiate(GameObject::Find("Late")->transform());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->name(), "Lump");
    EXPECT_EQ(a->layer(), 10);
    EXPECT_EQ(a->transform()->position(), Vector3(5, 0, 0));
    EXPECT_EQ(b->transform()->parent(), GameObject::Find("Late")->transform());
    Probe* pa = a->GetComponent<Probe>();
    Probe* pb = b->GetComponent<Probe>();
    EXPECT_EQ(pa->target.get(), a->transform()->Find("Model")->gameObject()) << "paths start at the copy's root";
    EXPECT_EQ(pb->target.get(), b->transform()->Find("Model")->gameObject());
    EXPECT_EQ(pa->pivot.get(), a->transform());
    EXPECT_TRUE(pa->isActiveAndEnabled());
    // A template without a path gives null instead of an object, so callers have to check the
    // result.
    EXPECT_EQ(Template().Instantiate(), nullptr);
}

TEST_F(SceneManagerTest, LoadsThatCannotStartFailWithALogLine) {
    LogCapture log;
    // Index 7 is outside the list, so the operation comes back already done and failed, with no
    // tick needed.
    auto op = SceneManager::LoadSceneAsync(7);
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->failed());
    EXPECT_TRUE(log.Contains("Scene with build index 7 cannot be loaded: the build list has 3 scenes"));
    // Index 2 is in the list and passes that check; the missing file is found only once the load
    // runs, hence the ticks.
    auto missing = SceneManager::LoadSceneAsync(2);
    RunUntilDone(missing);
    EXPECT_TRUE(log.Contains("scenes/Missing.json: no such file"));
}

// Scenes outside the build list (the yard) load by file name and leave the
// list, and so the zone rotation counted from it, as it is.
class SceneFileTest : public TempContent {
protected:
    // Each test starts with Home active and as the only scene in the build list, so Outside.json
    // has no build index.
    void SetUp() override {
        TempContent::SetUp();
        Write("scenes/Home.json", R"({"name": "Home", "objects": [{"name": "HomeThing"}]})");
        Write("scenes/Outside.json", R"({"name": "Yard", "objects": [{"name": "YardThing"}]})");
        SceneManager::SetBuildList({"scenes/Home.json"});
        SceneManager::LoadScene(0);
        world->Tick(1.0f / 60);
    }
    // Passes the fixture's world to the shared helper. The namespace is needed, as an unqualified
    // call would find this member itself.
    void RunUntilDone(const std::shared_ptr<AsyncOperation>& op) { datatest::RunUntilDone(*world, op); }
};

TEST_F(SceneFileTest, LoadsInTheBackgroundWithoutJoiningTheBuildList) {
    LogCapture log;
    auto op = SceneManager::LoadSceneFile("scenes/Outside.json");
    op->allowSceneActivation = false;
    // Polls as in the build list test: ticks drive the load and sleeps give the reading time, up
    // to a fixed limit.
    for (int i = 0; i < 500 && op->progress() < 0.9f; ++i) {
        world->Tick(1.0f / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    world->Tick(1.0f / 60);
    EXPECT_FALSE(op->isDone()) << "held back like a build scene";
    EXPECT_EQ(SceneManager::activeScene()->name(), "Home");
    op->allowSceneActivation = true;
    RunUntilDone(op);
    ASSERT_TRUE(op->isDone());
    EXPECT_FALSE(op->failed());
    EXPECT_EQ(SceneManager::activeScene()->name(), "Yard");
    // -1 marks a scene that is not in the build list, both on the manager and on the operation.
    EXPECT_EQ(SceneManager::activeSceneBuildIndex(), -1);
    EXPECT_EQ(op->buildIndex(), -1);
    EXPECT_NE(GameObject::Find("YardThing"), nullptr);
    EXPECT_EQ(GameObject::Find("HomeThing"), nullptr);
    EXPECT_EQ(SceneManager::buildList(), (std::vector<std::string>{"scenes/Home.json"}));
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 1);
    EXPECT_TRUE(log.Contains("Scene 'Yard' (scenes/Outside.json, not in the build list) loaded: 1 objects"));

    // The same call also accepts a listed file, which then reports its place in the list instead
    // of -1.
    auto home = SceneManager::LoadSceneFile("scenes/Home.json");
    RunUntilDone(home);
    EXPECT_EQ(SceneManager::activeSceneBuildIndex(), 0) << "a file in the build list loads as its build index";
}

TEST_F(SceneFileTest, UnusableFilesAreNamedAndTheCurrentSceneStays) {
    // This text stops inside the objects array and cannot be parsed, while List.json below is
    // valid JSON of the wrong shape. The two take different failure paths and log different lines.
    Write("scenes/Broken.json", "{\"name\": \"Broken\", \"objects\": [");
    Write("scenes/List.json", "[1, 2]");
    struct Case {
        const char* file;
        const char* line;
    };
    // Covers a missing file, a folder, a path that climbs out, an empty name, broken JSON and a
    // wrong top-level value. The texts are searched for anywhere in the log, so a row may give
    // only part of a line.
    const Case cases[] = {
        {"scenes/Nope.json", "Scene file scenes/Nope.json cannot be loaded: no such file in the content folder"},
        {"scenes", "Scene file scenes cannot be loaded: no such file in the content folder"},
        {"../outside.json", "Scene file ../outside.json cannot be loaded:"},
        {"", "Scene file cannot be loaded: the file name is empty"},
        {"scenes/Broken.json", "Scene file scenes/Broken.json could not be loaded; staying in scene 'Home'"},
        {"scenes/List.json", "scenes/List.json: a scene file must be a JSON object"},
    };
    // Both ways of reading must fail alike, so every row runs once in the background and once
    // directly.
    for (bool background : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.file) + (background ? ", read in the background" : ", read now"));
            // A new capture for each row keeps a line logged by an earlier row from satisfying
            // this one.
            LogCapture log;
            auto op = SceneManager::LoadSceneFile(c.file, background);
            // Held back, as a loader keeping its loading screen up does: the failure still arrives.
            op->allowSceneActivation = false;
            RunUntilDone(op);
            EXPECT_TRUE(op->isDone());
            EXPECT_TRUE(op->failed());
            EXPECT_TRUE(log.Contains(c.line));
            EXPECT_EQ(SceneManager::activeScene()->name(), "Home");
            EXPECT_NE(GameObject::Find("HomeThing"), nullptr) << "the player stays where they are";
            // One more tick shows that no delayed switch removes the current scene after the
            // failure was reported.
            world->Tick(1.0f / 60);
            EXPECT_NE(GameObject::Find("HomeThing"), nullptr);
        }
    }
    EXPECT_EQ(SceneManager::buildList(), (std::vector<std::string>{"scenes/Home.json"}));
}
