/*
 * Checks how six remote values become the scene set and how the boot managers pass that set on to
 * the first load. The table test calls OnRemoteConfigLoaded directly, while the boot tests create
 * both managers and tick frames until the set arrives. The fixture's analytics object carries the
 * remote values in and records the initialisation, so it has to be filled before the managers are
 * made.
 */
#include "game/flow/AnalyticsManager.h"
#include "game/flow/GameManager.h"
#include "tests/game/flow/GameFixture.h"

using namespace eng;
using Corvane::Games::Managers::AnalyticsManager;
using Corvane::Games::Managers::GameManager;

namespace {

struct RemoteCase {
    const char* name;
    std::map<std::string, std::string> remote;
    // Counts the boot scene at index 0, so level scenes run from 1 to buildScenes - 1: a value of
    // 7 allows 1 to 6.
    int buildScenes;
    std::vector<int> expected;
    // Keys whose value was refused. A key that is simply missing takes its default without a
    // warning, unless that default does not fit the build either.
    std::vector<std::string> warnedKeys;
};

// A refused value falls back to the default of its own key, not to the whole default set. With
// three scenes just 1 and 2 are valid: Set_1 gives 2, the default 2 of Set_3 stands, and the
// defaults 4, 5, 3 and 6 each become 1.
const RemoteCase kRemoteCases[] = {
    {"NothingRemoteGivesDefaults", {}, 7, {1, 4, 2, 5, 3, 6}, {}},
    {"ServerOrder", {{"Set_1", "6"}, {"Set_2", "5"}, {"Set_3", "4"}, {"Set_4", "3"}, {"Set_5", "2"}, {"Set_6", "1"}}, 7, {6, 5, 4, 3, 2, 1}, {}},
    {"SpacesAroundANumber", {{"Set_1", " 2 "}}, 7, {2, 4, 2, 5, 3, 6}, {}},
    {"NotANumberUsesKeyDefault", {{"Set_2", "four"}, {"Set_3", "2.5"}, {"Set_4", ""}}, 7, {1, 4, 2, 5, 3, 6}, {"Set_2", "Set_3", "Set_4"}},
    {"NotALevelSceneUsesKeyDefault", {{"Set_1", "0"}, {"Set_5", "7"}, {"Set_6", "-3"}}, 7, {1, 4, 2, 5, 3, 6}, {"Set_1", "Set_5", "Set_6"}},
    {"TooLargeForAnInt", {{"Set_1", "99999999999999"}}, 7, {1, 4, 2, 5, 3, 6}, {"Set_1"}},
    // In a build of boot + two level scenes, defaults past 2 are no level scenes either.
    {"SmallBuildFallsBackToSceneOne", {{"Set_1", "2"}}, 3, {2, 1, 2, 1, 1, 1}, {"Set_2", "Set_4", "Set_5", "Set_6"}},
};

void PrintTo(const RemoteCase& c, std::ostream* os) { *os << c.name; }

class RemoteSceneSet : public test::GameFixture, public testing::WithParamInterface<RemoteCase> {};

TEST_P(RemoteSceneSet, ReadsSixValuesAndNeverAnInvalidScene) {
    const RemoteCase& c = GetParam();
    std::vector<std::string> files(c.buildScenes, "scenes/Zone.json");
    // The other entries may share one file, because just the number of scenes matters here.
    files[0] = "scenes/Boot.json";
    SceneManager::SetBuildList(files);
    analytics.remote = c.remote;
    log.Clear();
    EXPECT_EQ(AnalyticsManager::OnRemoteConfigLoaded(), c.expected);
    // The size check together with the counts below means that nothing but the expected warnings
    // was logged.
    EXPECT_EQ(log.entries().size(), c.warnedKeys.size());
    for (const auto& key : c.warnedKeys) EXPECT_EQ(log.Count("Remote value " + key + " = "), 1) << key;
}

INSTANTIATE_TEST_SUITE_P(Table, RemoteSceneSet, testing::ValuesIn(kRemoteCases), [](const auto& info) { return std::string(info.param.name); });

class BootServices : public test::GameFixture {
protected:
    void MakeBootManagers() {
        game = GameObject::Create("GameManager")->AddComponent<GameManager>();
        GameObject::Create("AnalyticsManager")->AddComponent<AnalyticsManager>();
    }
    GameManager* game = nullptr;
};

TEST_F(BootServices, RemoteConfigurationBecomesTheSceneSetAndStartsTheLoad) {
    // One remote value replaces the first default and gives "342536". That differs from the set
    // assumed when none is stored, so the load reports a new set and opens scene 3.
    analytics.remote = {{"Set_1", "3"}};
    MakeBootManagers();
    Frames(1);
    EXPECT_EQ(analytics.initializeCalls, 1);
    EXPECT_FALSE(analytics.existingUser);
    EXPECT_TRUE(analytics.consent);
    Frames(3);
    EXPECT_TRUE(log.Contains("Pelorine Initialized"));
    EXPECT_EQ(game->SceneSet, (std::vector<int>{3, 4, 2, 5, 3, 6}));
    EXPECT_TRUE(log.Contains("New Set Loaded"));
    FramesUntil([&] { return !game->isLoading(); });
    EXPECT_EQ(SceneManager::activeSceneBuildIndex(), 3);
    EXPECT_EQ(PlayerPrefs::GetString("CurrentLevelSet"), "342536");
}

TEST_F(BootServices, SocialSdkIsStartedThenActivated) {
    MakeBootManagers();
    // Initialisation is logged while the manager is being created; activation needs frames to run.
    EXPECT_TRUE(log.Contains("Social SDK: initialising"));
    EXPECT_FALSE(log.Contains("Social SDK: app activated"));
    Frames(2);
    EXPECT_EQ(log.Count("Social SDK: app activated"), 1);
}

TEST_F(BootServices, ManagersSurviveSceneChanges) {
    MakeBootManagers();
    EXPECT_EQ(game->gameObject()->scene(), world.persistentScene());
    EXPECT_EQ(FindObjectOfType<AnalyticsManager>()->gameObject()->scene(), world.persistentScene());
}

// A social SDK whose initialisation fails.
class FailingSocial : public ISocialSdk {
public:
    // Stays false after Init() has called back. The callback carries no result, so this is how the
    // failure shows.
    bool IsInitialized() override { return false; }
    void Init(std::function<void()> done) override { done(); }
    void ActivateApp() override { ++activations; }
    int activations = 0;
};

TEST_F(BootServices, FailedSocialInitialisationIsOneLineAndBootGoesOn) {
    // Must be in place before the managers are made, because they start the SDK on creation.
    Services::SetSocial(std::make_unique<FailingSocial>());
    MakeBootManagers();
    Frames(4);
    EXPECT_EQ(log.Count("Failed to Initialize the Social SDK"), 1);
    EXPECT_TRUE(log.Contains("New Set Loaded"));
}

}  // namespace
