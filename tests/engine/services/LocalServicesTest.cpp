#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/DeviceHaptics.h"
#include "engine/services/LocalAnalyticsClient.h"
#include "engine/services/LocalSocialSdk.h"
#include "engine/services/Services.h"
#include "TempFolder.h"

using namespace eng;

namespace {

// TearDown runs before the members are destroyed, so the services are reset while the folder,
// world and log capture still exist.
class LocalServices : public testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        // Resetting first keeps a service set up by an earlier test from living on with that
        // test's folder.
        Services::Reset();
        Services::Configure({folder.path(), ""});
    }
    void TearDown() override { Services::Reset(); }

    // Reads the event file back as one JSON value per line. A broken or blank line makes parse
    // throw, which fails the calling test, so the line format is checked along the way.
    std::vector<nlohmann::json> EventLines() const {
        std::vector<nlohmann::json> out;
        std::stringstream s(folder.Read("analytics.jsonl"));
        for (std::string line; std::getline(s, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }

    test::TempFolder folder;
    World world;
    LogCapture log;
};

TEST_F(LocalServices, NotificationsArriveOnLaterFramesInOrder) {
    folder.Write("remote-config.json", R"({"Set_1": "3"})");
    IAnalyticsClient& client = Services::Analytics();
    std::vector<std::string> heard;
    client.OnInitialized.Add([&] { heard.push_back("init:" + std::to_string(Time::frameCount())); });
    client.OnRemoteConfigLoaded.Add([&] {
        heard.push_back("config:" + std::to_string(Time::frameCount()) + ":" + client.GetRemoteValue("Set_1", "1"));
    });
    world.Tick(0.02f);
    int startFrame = Time::frameCount();
    client.Initialize(false, true);
    // Neither callback may run inside Initialize; the caller still has time to finish its own
    // setup.
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(client.isInitialized());
    // Two ticks are enough for both callbacks. The extra three would bring to light a notification
    // sent twice, as a third entry in heard.
    for (int i = 0; i < 5; ++i) world.Tick(0.02f);
    EXPECT_EQ(heard, (std::vector<std::string>{"init:" + std::to_string(startFrame + 1),
                                               "config:" + std::to_string(startFrame + 2) + ":3"}));
    EXPECT_TRUE(client.isInitialized());
    // Set_2 is not in the file, so the caller's fallback comes back.
    EXPECT_EQ(client.GetRemoteValue("Set_2", "4"), "4");
}

TEST_F(LocalServices, ConfigArrivesWithDefaultsWhenTheFileIsDamaged) {
    folder.Write("remote-config.json", "{ nope");
    IAnalyticsClient& client = Services::Analytics();
    int loaded = 0;
    client.OnRemoteConfigLoaded.Add([&] { ++loaded; });
    client.Initialize(false, true);
    for (int i = 0; i < 4; ++i) world.Tick(0.02f);
    // Listeners wait for this notification, so a damaged file must still produce it, exactly once,
    // with lookups falling back to their defaults.
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(client.GetRemoteValue("Set_1", "1"), "1");
    EXPECT_TRUE(log.Contains(folder.File("remote-config.json") + ": not valid JSON"));
}

TEST_F(LocalServices, ChosenConfigFileReplacesTheDataFolderOne) {
    folder.Write("remote-config.json", R"({"Set_1": "3"})");
    folder.Write("other.json", R"({"Set_1": 5})");
    // This replaces the configuration from SetUp and comes before the client is fetched. Both
    // files define Set_1, so the result, 5 and not 3, tells which was read; the JSON number
    // arrives as text.
    Services::Configure({folder.path(), folder.File("other.json")});
    IAnalyticsClient& client = Services::Analytics();
    client.Initialize(false, true);
    for (int i = 0; i < 3; ++i) world.Tick(0.02f);
    EXPECT_EQ(client.GetRemoteValue("Set_1", "1"), "5");
}

TEST_F(LocalServices, MissingChosenConfigFileIsAnErrorButStillLoads) {
    Services::Configure({folder.path(), folder.File("absent.json")});
    IAnalyticsClient& client = Services::Analytics();
    int loaded = 0;
    client.OnRemoteConfigLoaded.Add([&] { ++loaded; });
    client.Initialize(false, true);
    for (int i = 0; i < 3; ++i) world.Tick(0.02f);
    EXPECT_EQ(loaded, 1);
    // A file that was asked for by name and is absent gets a log message, yet the loaded
    // notification still arrives.
    EXPECT_TRUE(log.Contains("absent.json: remote-configuration file not found"));
}

TEST_F(LocalServices, EventsAppendOneJsonLineEachAndAreLogged) {
    // The first new event must start on a line of its own; glued to this text it would make
    // EventLines throw.
    folder.Write("analytics.jsonl", R"({"event":"level_started","level":0,"params":{},"time":0})");  // no final newline
    IAnalyticsClient& client = Services::Analytics();
    // 30 ticks of 0.05 s put the clock at 1.5 s, the time expected in the events below.
    for (int i = 0; i < 30; ++i) world.Tick(0.05f);
    client.LevelStarted(3);
    client.LevelCompleted(3, {{"score", 120LL}});
    client.LevelFailed(4);

    auto lines = EventLines();
    // One line was there before and three were added, so appending must keep the old content.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1]["event"], "level_started");
    EXPECT_EQ(lines[1]["level"], 3);
    EXPECT_EQ(lines[1]["params"], nlohmann::json::object());
    EXPECT_NEAR(lines[1]["time"].get<double>(), 1.5, 1e-3);
    EXPECT_EQ(lines[2]["event"], "level_completed");
    EXPECT_EQ(lines[2]["params"], (nlohmann::json{{"score", 120}}));
    EXPECT_EQ(lines[3]["event"], "level_failed");
    EXPECT_EQ(lines[3]["level"], 4);
    EXPECT_TRUE(log.Contains("Analytics: level_completed, level 3, score 120"));
    // No temporary file may be left beside the event file after the writes.
    EXPECT_FALSE(std::filesystem::exists(folder.File("analytics.jsonl.tmp")));
}

TEST_F(LocalServices, UnwritableEventFileIsReportedAndPlayGoesOn) {
    // A folder where the file should be makes every write fail, even as root.
    std::filesystem::create_directories(folder.File("analytics.jsonl"));
    // The failed write must come out as a log line and not as an exception, which would fail the
    // test here.
    Services::Analytics().LevelStarted(1);
    EXPECT_TRUE(log.Contains("analytics event not saved"));
}

TEST_F(LocalServices, SocialSdkCallsBackOnTheNextFrameAndLogsEachCall) {
    ISocialSdk& sdk = Services::Social();
    EXPECT_FALSE(sdk.IsInitialized());
    bool calledBack = false;
    // The callback stores the state it sees, so a true value proves two things: it ran, and the
    // SDK already counted as initialised at that moment.
    sdk.Init([&] { calledBack = sdk.IsInitialized(); });
    EXPECT_FALSE(calledBack);
    world.Tick(0.02f);
    EXPECT_TRUE(calledBack);
    sdk.ActivateApp();
    EXPECT_EQ(log.Count("Social SDK: initialising"), 1);
    EXPECT_EQ(log.Count("Social SDK: app activated"), 1);
    // IsInitialized logs each query: once before Init and once inside the callback.
    EXPECT_EQ(log.Count("Social SDK: initialised?"), 2);
}

TEST_F(LocalServices, HapticPulsesAreCountedPerKindAndLoggedAtDebugLevel) {
    IHaptics& haptics = Services::Haptics();
    haptics.InitializeEngine();
    haptics.Play(HapticKind::MediumImpact);
    haptics.Play(HapticKind::MediumImpact);
    haptics.Play(HapticKind::None);  // passed on like any other kind
    haptics.ReleaseEngine();
    // The total spans all kinds, 2 medium and 1 none, and a kind that was not played reads 0.
    EXPECT_EQ(haptics.pulseCount(), 3);
    EXPECT_EQ(haptics.pulseCount(HapticKind::MediumImpact), 2);
    EXPECT_EQ(haptics.pulseCount(HapticKind::None), 1);
    EXPECT_EQ(haptics.pulseCount(HapticKind::HeavyImpact), 0);
    int debugLines = 0;
    for (auto& e : log.entries())
        if (e.level == LogLevel::Debug && e.message.rfind("Haptic pulse ", 0) == 0) ++debugLines;
    EXPECT_EQ(debugLines, 3);
}

}  // namespace
