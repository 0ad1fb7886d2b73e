/*
 * Runs the game manager's load from many stored positions and checks what it writes back, what it
 * logs and which scene it ends in. A table feeds one parameterised test, with preferences and a
 * scene set going in and the resume position, set string and build index coming out. Separate
 * tests pin the order of the log lines, the stay in the boot scene and the progress value.
 * SceneSet has to be filled before the load is called, and frames must run before the new scene is
 * active.
 */
#include <limits>
#include <optional>

#include "game/flow/GameManager.h"
#include "tests/game/flow/GameFixture.h"

using namespace eng;
using Corvane::Games::Managers::GameManager;

namespace {

// An empty field leaves its preference unset, so {} stands for a first launch and differs from a
// stored zero.
struct Progress {
    std::optional<int> level, zone;
    std::optional<std::string> set;
};

struct ProgressionCase {
    const char* name;
    Progress before;
    std::vector<int> sceneSet;
    // Zone z holds levels 5(z-1)+1 to 5z. Zone 2 is 6 to 10, so a stored 8 is resumed with state
    // 2, while 3 or 12 falls back to level 6 with state 0. State 0 also goes with a level that is
    // already the first of its zone.
    int level, loadedState;
    // The entries of sceneSet joined into one string, stored even when an entry is no usable
    // scene. With nothing stored the old set reads as "412536", which is why DesignerDefaultSet
    // logs an old set and FirstLaunch a new one.
    const char* storedSet;
    // Falls back to 1 when the entry is no level scene, as with 9, or when the set is too short
    // for the slot.
    int scene;             // build index that ends up active
    const char* logged;    // a line the load writes
};

const std::vector<int> kRemoteDefaults{1, 4, 2, 5, 3, 6};

// The zone picks its entry by wrapping round the six slots: zone 12 takes slot 6 and zone 13 slot
// 1 again. A changed set sends the player to the first stage of the same zone, so 13 becomes 11.
// The last zone is the largest whose five stages fit an int: 429496729 x 5 = 2147483645, while
// 429496730 x 5 = 2147483650 is past 2147483647.
const ProgressionCase kCases[] = {
    {"FirstLaunch", {}, kRemoteDefaults, 1, 0, "142536", 1, "New Set Loaded"},
    {"SameSetMidZone", {13, 3, "142536"}, kRemoteDefaults, 13, 2, "142536", 2, "Old Set Loaded"},
    {"ChangedSetRestartsZone", {13, 3, "412536"}, kRemoteDefaults, 11, 0, "142536", 2, "New Set Loaded"},
    {"SecondZoneStart", {6, 2, "142536"}, kRemoteDefaults, 6, 0, "142536", 4, "Old Set Loaded"},
    {"ResumeThirdStageOfZoneTwo", {8, 2, "142536"}, kRemoteDefaults, 8, 2, "142536", 4, "Old Set Loaded"},
    {"ZoneSixTakesLastEntry", {26, 6, "142536"}, kRemoteDefaults, 26, 0, "142536", 6, "Current Scene Set Index ----> 6"},
    {"ZoneTwelveTakesLastEntry", {56, 12, "142536"}, kRemoteDefaults, 56, 0, "142536", 6, "Current Scene Set Index ----> 6"},
    {"ZoneThirteenStartsAgain", {61, 13, "142536"}, kRemoteDefaults, 61, 0, "142536", 1, "Current Scene Set Index ----> 1"},
    {"DesignerDefaultSet", {}, {4, 1, 2, 5, 3, 6}, 1, 0, "412536", 4, "Old Set Loaded"},
    // Damaged preferences: a resume position outside the zone replays the zone.
    {"LevelBelowZone", {3, 2, "142536"}, kRemoteDefaults, 6, 0, "142536", 4, "restarting the zone at its first stage"},
    {"LevelPastZone", {12, 2, "142536"}, kRemoteDefaults, 6, 0, "142536", 4, "restarting the zone at its first stage"},
    {"ZoneBelowOne", {1, 0, "142536"}, kRemoteDefaults, 1, 0, "142536", 1, "below the first zone"},
    // Values whose arithmetic would overflow an int are damage like any other.
    {"ZoneWhoseStagesOverflow", {8, 429496730, "142536"}, kRemoteDefaults, 1, 0, "142536", 1, "past the last zone; playing zone 1"},
    {"ZoneAtIntMax", {8, std::numeric_limits<int>::max(), "142536"}, kRemoteDefaults, 1, 0, "142536", 1, "past the last zone"},
    {"LevelAtIntMin", {std::numeric_limits<int>::min(), 2, "142536"}, kRemoteDefaults, 6, 0, "142536", 4, "restarting the zone at its first stage"},
    {"LevelAtIntMax", {std::numeric_limits<int>::max(), 2, "142536"}, kRemoteDefaults, 6, 0, "142536", 4, "restarting the zone at its first stage"},
    {"LastZone", {2147483641, 429496729, "142536"}, kRemoteDefaults, 2147483641, 0, "142536", 1, "Old Set Loaded"},
    // A set that does not fit the build never loads an invalid scene.
    {"EntryNotALevelScene", {}, {9, 4, 2, 5, 3, 6}, 1, 0, "942536", 1, "is not a level scene"},
    {"SetTooShort", {16, 4, "23"}, {2, 3}, 16, 0, "23", 1, "has no entry for zone slot 4"},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type; otherwise a failure prints the raw bytes of the case.
void PrintTo(const ProgressionCase& c, std::ostream* os) { *os << c.name; }

class Progression : public test::GameFixture, public testing::WithParamInterface<ProgressionCase> {};

TEST_P(Progression, StoresTheResumePositionAndLoadsTheZonesScene) {
    const ProgressionCase& c = GetParam();
    if (c.before.level) PlayerPrefs::SetInt("Level", *c.before.level);
    if (c.before.zone) PlayerPrefs::SetInt("SceneIndex", *c.before.zone);
    if (c.before.set) PlayerPrefs::SetString("CurrentLevelSet", *c.before.set);
    auto* game = GameObject::Create("GameManager")->AddComponent<GameManager>();
    game->SceneSet = c.sceneSet;

    game->LoadCurrentLevelScene();
    // The preferences are checked before a frame has run, because the load writes them at once;
    // the scene follows over later frames.
    EXPECT_EQ(PlayerPrefs::GetInt("Level", 1), c.level);
    EXPECT_EQ(PlayerPrefs::GetInt("LoadedState", -1), c.loadedState);
    EXPECT_EQ(PlayerPrefs::GetString("CurrentLevelSet"), c.storedSet);
    EXPECT_TRUE(log.Contains(c.logged)) << "missing: " << c.logged;
    FramesUntil([&] { return !game->isLoading(); });
    EXPECT_EQ(SceneManager::activeSceneBuildIndex(), c.scene);
}

// The names become part of the test names, so they must be unique and hold just letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Table, Progression, testing::ValuesIn(kCases), [](const auto& info) { return std::string(info.param.name); });

class BootLoad : public test::GameFixture {};

TEST_F(BootLoad, LogLinesOfALoadInOrder) {
    PlayerPrefs::SetInt("Level", 8);
    PlayerPrefs::SetInt("SceneIndex", 2);
    PlayerPrefs::SetString("CurrentLevelSet", "142536");
    auto* game = GameObject::Create("GameManager")->AddComponent<GameManager>();
    game->SceneSet = kRemoteDefaults;
    // Cleared after the manager is made, because the comparison below takes the whole log and
    // would fail on a start-up line.
    log.Clear();
    game->LoadCurrentLevelScene();
    std::vector<std::string> expected = {"CurrentLevelSet  ----> 142536", "CurrentSceneIndex  ---->2", "Old Set Loaded",
                                         "Loaded Level Index --->8",     "Loaded State Index --->2", "Current Scene Set Index ----> 4"};
    EXPECT_EQ(log.messages(), expected);
}

TEST_F(BootLoad, BootSceneStaysAtLeastTwoSecondsLaterLoadsDoNot) {
    auto boot = SceneManager::LoadScene(0);
    // The boot scene must be the active one before the load starts, since the minimum stay applies
    // there.
    FramesUntil([&] { return boot->isDone(); });
    ASSERT_EQ(SceneManager::activeSceneBuildIndex(), 0);
    auto* game = GameObject::Create("GameManager")->AddComponent<GameManager>();
    // Already set when AddComponent returns, before a frame has run.
    EXPECT_EQ(Time::targetFrameRate(), 200);
    game->SceneSet = kRemoteDefaults;

    game->LoadCurrentLevelScene();
    float started = Time::time();
    // Steps of 0.05 s keep the measured time close, and the 10 s bound ends the loop if the scene
    // does not change. The 2.5 s limit below leaves ten steps of slack.
    FramesUntil([&] { return SceneManager::activeSceneBuildIndex() != 0 || Time::time() - started > 10; }, 0.05f);
    EXPECT_EQ(SceneManager::activeSceneBuildIndex(), 1);
    EXPECT_GE(Time::time() - started, 2.0f);
    EXPECT_LT(Time::time() - started, 2.5f);
    ASSERT_NE(GameManager::Instance(), nullptr);  // it survived the change

    Frames(3);
    // The level still counts as 1, outside zone 2, so this load starts that zone over in the scene
    // of its second entry, 4.
    PlayerPrefs::SetInt("SceneIndex", 2);
    game->LoadCurrentLevelScene();
    started = Time::time();
    FramesUntil([&] { return SceneManager::activeSceneBuildIndex() != 1 || Time::time() - started > 10; }, 0.05f);
    EXPECT_EQ(SceneManager::activeSceneBuildIndex(), 4);
}

TEST_F(BootLoad, LoadProgressReachesFull) {
    auto* game = GameObject::Create("GameManager")->AddComponent<GameManager>();
    game->SceneSet = kRemoteDefaults;
    EXPECT_FLOAT_EQ(game->loadProgress(), 0.0f);
    game->LoadCurrentLevelScene();
    // One frame is too short for the load to end, so the loading state can be seen.
    Frames(1);
    EXPECT_TRUE(game->isLoading());
    FramesUntil([&] { return !game->isLoading(); });
    EXPECT_FLOAT_EQ(game->loadProgress(), 1.0f);
    EXPECT_FALSE(game->isLoading());
}

}  // namespace
