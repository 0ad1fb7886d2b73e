/*
 * Drives the static level calls of LevelManager and checks their three effects: the analytics
 * event, the event raised to listeners and the stored level number. Further tests cover components
 * that react to the level flow, such as players that listen while enabled and the restart button.
 * Levels are set through PlayerPrefs before each call, since the reports take their number from
 * there.
 */
#include "game/flow/LevelManager.h"
#include "game/flow/Player.h"
#include "game/flow/RestartScene.h"
#include "game/flow/GameManager.h"
#include "tests/game/flow/GameFixture.h"

using namespace eng;
using Corvane::Games::BasePlayer;
using Corvane::Games::Managers::GameManager;
using Corvane::Games::Managers::LevelManager;

namespace {

class Levels : public test::GameFixture {
protected:
    std::vector<std::string> heard;
    // Each handler reads the stored level at the moment it is called, so the recorded text also
    // shows whether the event came before or after the level number changed.
    void Listen() {
        LevelManager::LevelStart.Add(eng::Action([this] { heard.push_back("start " + Level()); }));
        LevelManager::LevelComplete.Add(eng::Action([this] { heard.push_back("complete " + Level()); }));
        LevelManager::LevelFail.Add(eng::Action([this] { heard.push_back("fail " + Level()); }));
    }
    // The events are static and the handlers capture this fixture, so they must be cleared before
    // it is destroyed; otherwise a later test would call into a dead object.
    void TearDown() override {
        LevelManager::LevelStart.Clear();
        LevelManager::LevelComplete.Clear();
        LevelManager::LevelFail.Clear();
        GameFixture::TearDown();
    }
    static std::string Level() { return std::to_string(PlayerPrefs::GetInt("Level", 1)); }
};

TEST_F(Levels, CompletionReportsTheStageThenAdvances) {
    PlayerPrefs::SetInt("Level", 4);
    Listen();
    LevelManager::InitLevelComplete();
    ASSERT_EQ(analytics.events.size(), 1u);
    EXPECT_EQ(analytics.events[0].event, "level_completed");
    EXPECT_EQ(analytics.events[0].level, 4);
    EXPECT_TRUE(analytics.events[0].params.empty());
    // Reading with a default of 0 tells a missing key apart from a stored level.
    EXPECT_EQ(PlayerPrefs::GetInt("Level", 0), 5);
    EXPECT_EQ(heard, (std::vector<std::string>{"complete 4"}));  // raised before the level moves on
}

TEST_F(Levels, FailureAndStartLeaveTheLevelAlone) {
    PlayerPrefs::SetInt("Level", 9);
    Listen();
    LevelManager::StartLevel();
    LevelManager::InitLevelFail();
    ASSERT_EQ(analytics.events.size(), 2u);
    EXPECT_EQ(analytics.events[0].event, "level_started");
    EXPECT_EQ(analytics.events[1].event, "level_failed");
    EXPECT_EQ(analytics.events[1].level, 9);
    EXPECT_EQ(PlayerPrefs::GetInt("Level", 0), 9);
    // Both texts carry 9: neither starting nor failing a level moves the number.
    EXPECT_EQ(heard, (std::vector<std::string>{"start 9", "fail 9"}));
}

// The score is sent as a single "score" parameter holding a long long; std::get throws if it was
// stored as another type.
TEST_F(Levels, AScoreTravelsAsTheOnlyParameter) {
    LevelManager::InitLevelComplete(250);
    LevelManager::InitLevelFail(7);
    ASSERT_EQ(analytics.events.size(), 2u);
    for (auto& e : analytics.events) {
        ASSERT_EQ(e.params.size(), 1u);
        EXPECT_EQ(e.params[0].key, "score");
    }
    EXPECT_EQ(std::get<long long>(analytics.events[0].params[0].value), 250);
    EXPECT_EQ(std::get<long long>(analytics.events[1].params[0].value), 7);
}

TEST_F(Levels, StoreReviewHookRunsPastTheThirdStage) {
    // The levels on either side of the limit: 3 must not run the hook and 4 must. Each gets a new
    // LevelManager and an emptied log, so the line found belongs to that level.
    for (int level : {3, 4}) {
        PlayerPrefs::SetInt("Level", level);
        log.Clear();
        auto* go = GameObject::Create("LevelManager");
        go->AddComponent<LevelManager>();
        Frames(1);
        EXPECT_EQ(log.Contains("Store review"), level > 3) << "level " << level;
        Destroy(go);
        // One more frame lets the destroyed manager go before the next one is created.
        Frames(1);
    }
}

// Counts what it hears.
class CountingPlayer : public BasePlayer {
public:
    int started = 0, completed = 0, failed = 0;
    void OnLevelStarted() override { ++started; }
    void OnLevelCompleted() override { ++completed; }
    void OnLevelFailed() override { ++failed; }
};

TEST_F(Levels, PlayersHearLevelEventsWhileEnabled) {
    auto* player = GameObject::Create("Player")->AddComponent<CountingPlayer>();
    GameObject::Create("Plain")->AddComponent<Player>();
    LevelManager::StartLevel();
    LevelManager::InitLevelComplete();
    LevelManager::InitLevelFail();
    // One start, one completion and one failure add up to 3.
    EXPECT_EQ(player->started + player->completed + player->failed, 3);
    player->SetEnabled(false);
    // Disabling must remove the listener itself, not just ignore the call, so the count drops to
    // the one plain Player.
    EXPECT_EQ(LevelManager::LevelStart.count(), 1);  // only the plain player is left
    LevelManager::StartLevel();
    EXPECT_EQ(player->started, 1);
}

TEST_F(Levels, RestartButtonLoadsOnce) {
    PlayerPrefs::SetInt("Level", 2);
    PlayerPrefs::SetString("CurrentLevelSet", "412536");
    GameObject::Create("GameManager")->AddComponent<GameManager>();
    auto* go = GameObject::Create("Restart");
    auto* button = go->AddComponent<Button>();
    go->AddComponent<RestartScene>();
    // The restart component needs a frame to hook itself to the button before the presses.
    Frames(1);
    button->Press();
    // The second press comes in the same frame, before any scene change could remove the button,
    // and must not start another load.
    button->Press();
    EXPECT_EQ(log.Count("Old Set Loaded"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("LoadedState", -1), 1);
}

}  // namespace
