// The autoplay bot carries every load of the lifting stages to a free area
// with the claw and the magnet, through the handles only, and each stage
// closes with the success panel within its time limit.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/sites/TruckAnimation.h"
#include "game/tools/MovableObject.h"
#include "game/tools/MovableObjectHandler.h"
#include "game/tools/MovableObjectRealeseArea.h"
#include "tests/game/autoplay/AutoPlayRun.h"
#include "tests/support/SceneStages.h"

using namespace eng;

namespace {

constexpr float kStageLimit = 120.0f;

struct LiftCase {
    const char* name;
    int scene;           ///< build index started in
    const char* resumeAt;  ///< the stage kind a relaunch resumes at, or empty for a first launch
    const char* settings;  ///< settings.json of the data folder, or empty
    std::vector<StageTypes> kinds;       ///< the stages the bot plays, in order
    std::vector<const char*> handlers;   ///< each stage's object handler
};

void PrintTo(const LiftCase& c, std::ostream* os) { *os << c.name; }

/// The crane and both magnets on their own, as the lifting stages were first laid out.
constexpr int kLiftShowcase = -1;
constexpr const char* kLiftShowcaseFile = "demo/stages/lift_stage.json";

std::string SceneFileOf(int scene) { return scene == kLiftShowcase ? kLiftShowcaseFile : "scenes/Level" + std::to_string(scene) + ".json"; }
int BuildIndexOf(int scene) { return scene == kLiftShowcase ? test::AddStageScene(kLiftShowcaseFile) : scene; }

class LiftAutoPlay : public AutoPlayRun, public ::testing::WithParamInterface<LiftCase> {};

TEST_P(LiftAutoPlay, EveryLoadIsCarriedToAFreeAreaAndEveryStageFinishesInTime) {
    const LiftCase& c = GetParam();
    if (*c.resumeAt) {
        // Where a relaunch after the days before it would resume (other stages come and go before it).
        const int index = test::StageIndexIn(SceneFileOf(c.scene), c.resumeAt);
        ASSERT_GE(index, 0) << c.resumeAt;
        data.Write("prefs.json", "{\"Level\": " + std::to_string(index + 1) + ", \"LoadedState\": " + std::to_string(index) + "}");
    }
    if (*c.settings) data.Write("settings.json", c.settings);
    SceneManager::LoadScene(BuildIndexOf(c.scene));
    AutoPlayer::Install(kStageLimit);
    const size_t stages = c.kinds.size();
    RunUntil([&] { return AutoPlayer::Rows().size() >= stages; }, (kStageLimit + 15.0f) * static_cast<float>(stages));

    ASSERT_EQ(AutoPlayer::Rows().size(), stages) << AutoPlayer::Table();
    EXPECT_EQ(AutoPlayer::ExitCode(), 0) << AutoPlayer::Table();
    for (size_t i = 0; i < stages; ++i) {
        const AutoPlayer::Row& row = AutoPlayer::Rows()[i];
        EXPECT_EQ(row.kind, c.kinds[i]) << "stage " << i + 1;
        EXPECT_TRUE(row.finished) << "stage " << i + 1 << "\n" << AutoPlayer::Table();
        EXPECT_LE(row.seconds, kStageLimit) << "stage " << i + 1;

        // Every area of the stage holds one of its loads, posed under it.
        GameObject* go = GameObject::Find(c.handlers[i]);
        MovableObjectHandler* handler = go ? go->GetComponent<MovableObjectHandler>() : nullptr;
        ASSERT_NE(handler, nullptr) << c.handlers[i];
        EXPECT_EQ(handler->PlacedAreas().size(), handler->Areas().size()) << c.handlers[i];
        for (const auto& load : handler->PlacedObjects()) {
            ASSERT_TRUE(load);
            EXPECT_TRUE(load->IsPlaced()) << load->name();
            EXPECT_FALSE(load->isPicked) << load->name();
            Transform* parent = load->transform()->parent();
            ASSERT_NE(parent, nullptr) << load->name();
            EXPECT_NE(parent->gameObject()->GetComponent<MovableObjectRealeseArea>(), nullptr)
                << load->name() << " sits under " << parent->gameObject()->name();
            // It got there on the tool, switched by the lever.
            EXPECT_TRUE(log.Contains("Crane: Grabbed object -> " + load->name())) << load->name();
            EXPECT_TRUE(log.Contains("Crane: Released object -> " + load->name())) << load->name();
        }
    }
}

const char* const kLiftZoneHandlers[] = {"CraneSite/CraneHandler", "Magnet2Site/Magnet2Handler", "Magnet3Site/Magnet3Handler"};

INSTANTIATE_TEST_SUITE_P(
    Stages, LiftAutoPlay,
    ::testing::Values(
        // The fourth zone from its first stage: the claw, then the magnet twice.
        LiftCase{"LiftingZone", kLiftShowcase, "", "", {StageTypes::Crane, StageTypes::Magnet2, StageTypes::Magnet3},
                 {kLiftZoneHandlers[0], kLiftZoneHandlers[1], kLiftZoneHandlers[2]}},
        // The first zone resumed at its magnet day.
        LiftCase{"FirstZoneMagnet", 1, "Magnet", "", {StageTypes::Magnet}, {"LiftSite/LiftHandler"}},
        // A player who inverted the lift axis and turned the stick's sensitivity
        // down: the bot learns which way is up and pushes harder.
        LiftCase{"InvertedGentleStick", kLiftShowcase, "", R"({"controls": {"invertLift": true, "sensitivity": 0.4}})",
                 {StageTypes::Crane, StageTypes::Magnet2}, {kLiftZoneHandlers[0], kLiftZoneHandlers[1]}}),
    [](const ::testing::TestParamInfo<LiftCase>& info) { return std::string(info.param.name); });

TruckAnimation* Truck(const char* path) {
    GameObject* go = GameObject::Find(path);
    return go ? go->GetComponent<TruckAnimation>() : nullptr;
}

/// Where each of the two magnet days' trucks stands: 'P' parked, 'S' at the site, '-' on the way.
std::string TruckPlaces(TruckAnimation* second, TruckAnimation* third) {
    auto at = [](TruckAnimation* t) {
        Vector3 p = t->transform()->position();
        if (Vector3::Distance(p, t->UnloadPoint()) < 0.01f) return 'P';
        if (Vector3::Distance(p, t->pickUpPoint) < 0.01f) return 'S';
        return '-';
    };
    return {at(second), at(third)};
}

TEST_F(AutoPlayRun, EachMagnetDaysTruckWaitsAtTheSiteThroughItsDayOnly) {
    SceneManager::LoadScene(BuildIndexOf(kLiftShowcase));
    AutoPlayer::Install(kStageLimit);
    world.Tick(1.0f / 60.0f);
    TruckAnimation* second = Truck("Magnet2Site/Truck");
    TruckAnimation* third = Truck("Magnet3Site/Truck");
    ASSERT_TRUE(second && third);
    auto rows = [](size_t n) { return [n] { return AutoPlayer::Rows().size() >= n; }; };
    auto carrying = [this](const char* load) { return [this, load] { return log.Contains(std::string("Autoplay: carrying ") + load); }; };

    RunUntil(rows(1), kStageLimit);
    EXPECT_EQ(TruckPlaces(second, third), "PP") << "after the claw's day";
    RunUntil(carrying("MovableObjectMagnet2"), kStageLimit);
    EXPECT_EQ(TruckPlaces(second, third), "SP") << "during the second day";
    RunUntil(rows(2), kStageLimit);
    EXPECT_EQ(TruckPlaces(second, third), "PP") << "after the second day";
    RunUntil(carrying("MovableObjectMagnet3"), kStageLimit);
    EXPECT_EQ(TruckPlaces(second, third), "PS") << "during the third day";
    RunUntil(rows(3), kStageLimit);
    RunUntil([] { return false; }, 3.0f);
    EXPECT_EQ(TruckPlaces(second, third), "PP") << "after the zone's last day";
    EXPECT_EQ(AutoPlayer::ExitCode(), 0) << AutoPlayer::Table();
}

TEST_F(AutoPlayRun, AZoneStartedWithoutTheBootSceneEndsTheRunAfterItsLastStage) {
    // No boot scene, so no next zone can load after the third stage.
    SceneManager::LoadScene(BuildIndexOf(kLiftShowcase));
    AutoPlayer::Install(kStageLimit);
    RunUntil([] { return false; }, 3 * kStageLimit);
    EXPECT_TRUE(world.quitRequested());
    EXPECT_EQ(AutoPlayer::Rows().size(), 3u) << AutoPlayer::Table();
    EXPECT_EQ(AutoPlayer::ExitCode(), 0) << AutoPlayer::Table();
    EXPECT_TRUE(log.Contains("the zone is over and no next scene loads"));
}

}  // namespace
