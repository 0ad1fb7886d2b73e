// The whole game from an empty data folder, played by the autoplay bot
// through real input: six zones of five stages in the scene set's order, on
// into zone 7, which starts again at the first scene. After every zone the
// saved progress and the analytics events tell where the player stands; a
// kill after a stage and a relaunch resume at the next stage with the dug
// ground and the placed loads as they were.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/SceneManager.h"
#include "engine/physics/Terrain.h"
#include "engine/physics/TerrainData.h"
#include "engine/services/Services.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/flow/StageManager.h"
#include "game/tools/MovableObject.h"
#include "tests/engine/services/TempFolder.h"
#include "tests/game/autoplay/FirstLaunch.h"
#include "tests/support/TextFiles.h"

using namespace eng;
using nlohmann::json;

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kBuildOrder[] = {1, 4, 2, 5, 3, 6};  // the default scene set

json Prefs(const test::TempFolder& data) {
    PlayerPrefs::Save();
    return json::parse(test::ReadFile(data.File("prefs.json")));
}

/// Level numbers of the analytics lines of one event, in order.
std::vector<int> Events(const test::TempFolder& data, const std::string& event) {
    std::vector<int> out;
    std::string text = test::ReadFile(data.File("analytics.jsonl"));
    for (size_t at = 0, end; at < text.size(); at = end + 1) {
        end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        if (end == at) continue;
        json line = json::parse(text.substr(at, end - at));
        if (line["event"] == event) out.push_back(line["level"]);
    }
    return out;
}

std::vector<int> Range(int from, int to) {
    std::vector<int> out;
    for (int i = from; i <= to; ++i) out.push_back(i);
    return out;
}

std::vector<float> Heights() {
    Terrain* terrain = FindObjectOfType<Terrain>();
    if (!terrain) return {};
    const TerrainData& td = *terrain->terrainData;
    const float* h = td.heightsData();
    return std::vector<float>(h, h + td.heightmapResolution() * td.heightmapResolution());
}

std::map<std::string, Vector3> Loads() {
    std::map<std::string, Vector3> out;
    for (MovableObject* m : FindObjectsOfType<MovableObject>()) out[m->gameObject()->name()] = m->transform()->position();
    return out;
}

/// One launch of the program: boot scene, remote values, the zone's scene, the bot.
struct Launch {
    World world;
    Launch() {
        Services::Reset();
        SceneManager::LoadScene(0);
        AutoPlayer::Install(120.0f);
    }
    template <class Done>
    bool RunUntil(Done done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) {
            world.Tick(kDt);
            if (world.quitRequested()) return false;
        }
        return done();
    }
};

TEST(WholeGame, ThirtyStagesInSixZonesThenZoneSevenAndAResumeAfterAKill) {
    test::TempFolder data;
    ASSERT_TRUE(PrepareFirstLaunch(data.path()));
    auto rows = [](size_t n) { return [n] { return AutoPlayer::Rows().size() >= n; }; };
    constexpr size_t kKillAfter = 13;  // zone 3, after its third stage (its loads are placed)
    std::vector<float> groundAtKill;
    std::map<std::string, Vector3> loadsAtKill;
    {
        Launch first;
        ASSERT_TRUE(first.RunUntil(rows(kKillAfter), 1200.0f)) << AutoPlayer::Table();
        // Give the end-of-stage save its frames, then pull the plug without a quit.
        first.RunUntil([] { return false; }, 1.0f);
        groundAtKill = Heights();
        loadsAtKill = Loads();
        PlayerPrefs::Save();
    }
    Launch again;
    ASSERT_TRUE(again.RunUntil([] { return StageManager::Instance() && StageManager::Instance()->CurrentIndex() >= 0; }, 30.0f));
    again.RunUntil([] { return false; }, 0.2f);
    EXPECT_EQ(SceneManager::activeSceneBuildIndex(), kBuildOrder[2]);
    EXPECT_EQ(StageManager::Instance()->CurrentIndex(), 3) << "resumes at the zone's fourth stage";
    EXPECT_EQ(Prefs(data)["LoadedState"], 3);
    EXPECT_EQ(Heights(), groundAtKill) << "the dug ground is restored";
    for (const auto& [name, at] : Loads()) {
        ASSERT_TRUE(loadsAtKill.count(name)) << name;
        EXPECT_LT(Vector3::Distance(at, loadsAtKill[name]), 0.05f) << name << " is back where it was placed";
    }

    // On through the rest of the game, checking every zone's end and the next zone's start.
    for (int zone = 3; zone <= 6; ++zone) {
        ASSERT_TRUE(again.RunUntil(rows(5 * zone), 900.0f)) << AutoPlayer::Table();
        json prefs = Prefs(data);
        EXPECT_EQ(prefs["Level"], 5 * zone + 1) << "zone " << zone;
        EXPECT_EQ(prefs["SceneIndex"], zone + 1) << "zone " << zone;
        EXPECT_EQ(prefs["CurrentLevelSet"], "142536");
        const int next = kBuildOrder[zone % 6];  // zone 7 plays the set's first scene again
        ASSERT_TRUE(again.RunUntil([next] { return SceneManager::activeSceneBuildIndex() == next && StageManager::Instance(); }, 60.0f))
            << "zone " << zone + 1 << " loads build scene " << next;
        EXPECT_EQ(Prefs(data)["LoadedState"], 0) << "zone " << zone + 1 << " starts at its first stage";
    }
    // Zone 7's first day is day 31.
    ASSERT_TRUE(again.RunUntil(rows(31), 300.0f)) << AutoPlayer::Table();
    EXPECT_EQ(AutoPlayer::ExitCode(), 0) << AutoPlayer::Table();
    for (const AutoPlayer::Row& row : AutoPlayer::Rows()) EXPECT_TRUE(row.finished) << AutoPlayer::Table();
    EXPECT_EQ(AutoPlayer::Rows()[30].zone, 7);
    EXPECT_EQ(AutoPlayer::Rows()[30].scene, "Level1");

    // Every day completed once, in order. Each starts once (a zone's first day on the new
    // scene's start tap, not also on the last panel's continue tap), and the day the kill cut
    // off starts again after the relaunch.
    std::vector<int> expected;
    for (int day = 1; day <= 31; ++day) {
        expected.push_back(day);
        if (day == static_cast<int>(kKillAfter) + 1) expected.push_back(day);
    }
    EXPECT_EQ(Events(data, "level_completed"), Range(1, 31));
    EXPECT_EQ(Events(data, "level_started"), expected);
}

}  // namespace
