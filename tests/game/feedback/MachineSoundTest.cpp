// The excavator's sounds as the game loads them (the digger prefab with its
// sound object), driven through the input driver: the diesel and the
// hydraulics follow the arm, each tool's loop follows the tool's state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Content.h"
#include "engine/storage/Storage.h"
#include "game/feedback/MachineSound.h"
#include "game/feedback/ToolSound.h"
#include "tests/engine/services/TempFolder.h"
#include "tests/game/digger/ContentRig.h"

using namespace eng;

namespace {

struct MachineSoundTest : testing::Test {
    static constexpr float kDt = 1.0f / 60.0f;

    void SetUp() override {
        Log::SetQuiet(true);
        Storage::SetDataDir(data.path());
        Content::SetRoot(std::string(EXCAVATOR_SOURCE_DIR) + "/content");
        Audio::Reset();
        test::ContentRig rig;
        ASSERT_NE(rig.digger, nullptr);
        digger = rig.digger;
        input = rig.input;
        sound = rig.root->GetComponentInChildren<MachineSound>();
        ASSERT_NE(sound, nullptr);
        Frame();
        input->SetActive(true);  // what the start tap does
    }
    void TearDown() override {
        Audio::Reset();
        Content::SetRoot("content");
        Storage::Reset();
    }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) world.Tick(kDt);
    }
    /// Holds the joystick at `value` for `seconds`, as the handle reports it every frame.
    void Hold(Vector2 value, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
            input->OnCircleJoystickMove(value);
            Frame();
        }
    }
    static std::vector<VoiceState> VoicesOf(const std::string& clip) {
        std::vector<VoiceState> out;
        for (const VoiceState& v : Audio::mixer().voices())
            if (v.clip == "audio/" + clip + ".wav") out.push_back(v);
        return out;
    }
    static VoiceState Voice(const std::string& clip) {
        auto v = VoicesOf(clip);
        return v.empty() ? VoiceState{} : v.front();
    }

    test::TempFolder data;
    World world;
    LogCapture log;
    Digger* digger = nullptr;
    SimpleDiggerInput* input = nullptr;
    MachineSound* sound = nullptr;
};

TEST_F(MachineSoundTest, TheDieselRisesWhileTheArmMovesAndFallsBackWhenItStops) {
    for (const LogEntry& e : log.entries()) EXPECT_NE(e.level, LogLevel::Error) << e.message;
    ASSERT_TRUE(Voice("engine_idle").id) << "the engine idles from the start";
    EXPECT_NEAR(Voice("engine_idle").pitch, sound->idlePitch, 1e-3f);
    EXPECT_EQ(Voice("hydraulic_whine").volume, 0.0f);

    struct Case {
        const char* name;
        Vector2 stick;
        float loadLow, loadHigh;
    } cases[] = {
        {"full swing", {0, 1}, 0.95f, 1.0f},
        {"full lift", {1, 0}, 0.95f, 1.0f},
        {"half swing", {0, 0.5f}, 0.4f, 0.6f},
        {"inside the dead zone", {0.1f, -0.12f}, 0.0f, 0.01f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lift from the middle of the travel, so that a full lift has room for a second.
        digger->Hand()->SetXZPositionByValue(0.5f);
        Hold({}, 3.0f);
        ASSERT_LT(sound->load(), 0.01f);
        Hold({-1, 0}, 0.5f);
        Hold({}, 3.0f);

        Hold(c.stick, 1.0f);
        EXPECT_GE(sound->load(), c.loadLow);
        EXPECT_LE(sound->load(), c.loadHigh);
        float pitch = Voice("engine_idle").pitch;
        EXPECT_NEAR(pitch, sound->idlePitch + (sound->fullPitch - sound->idlePitch) * sound->load(), 0.01f);
        if (c.loadLow > 0.5f) {
            EXPECT_GT(Voice("engine_load").volume, 0.0f);
            EXPECT_GT(Voice("hydraulic_whine").volume, 0.0f);
        }
        // Let go: back to idle within a couple of seconds.
        Hold({}, 2.0f);
        EXPECT_LT(sound->load(), 0.01f);
        EXPECT_NEAR(Voice("engine_idle").pitch, sound->idlePitch, 0.01f);
        EXPECT_LT(Voice("hydraulic_whine").volume, 0.01f);
    }
}

TEST_F(MachineSoundTest, TheToolChangeIsHeardAndMovesTheEngineToo) {
    input->StartNewHandSequence(StageTypes::Scoop, {});
    Frame(30);
    EXPECT_GT(sound->load(), 0.5f) << "the park lift works the engine";
    Frame(240);
    int clunks = static_cast<int>(VoicesOf("coupler_clunk").size());
    input->ComplateNewHandSequence();
    Frame();
    EXPECT_EQ(static_cast<int>(VoicesOf("coupler_clunk").size()), clunks + 1) << "the new tool locks on with a clunk";
}

TEST_F(MachineSoundTest, EachToolsLoopFollowsItsStateOnlyWhileItIsMounted) {
    // The drill through the lever, as the player switches it.
    input->OnLeverMove(true);
    Frame(2);
    EXPECT_EQ(VoicesOf("lever_clack").size(), 1u);
    EXPECT_EQ(VoicesOf("drill_spinup").size(), 1u);
    Frame(30);
    ASSERT_TRUE(Voice("drill_spin").id);
    EXPECT_GT(Voice("drill_spin").volume, 0.0f);
    input->OnLeverMove(false);
    Frame(30);
    EXPECT_FALSE(Voice("drill_spin").id) << "the loop fades out and stops";

    // The other slots: the jackhammer keeps IsActive itself; the magnet and
    // the pourer keep no such state, so their sounds follow the lever.
    struct Case {
        int slot;
        const char* loop;
        bool byLever;
    } cases[] = {{2, "magnet_hum", true}, {3, "jackhammer", false}, {4, "concrete_pour", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loop);
        digger->Hand()->SetNewHand(c.slot);
        HandDefault* tool = digger->Hand()->SelectedHand();
        Frame();
        EXPECT_FALSE(Voice(c.loop).id);
        auto switchTo = [&](bool on) {
            if (c.byLever)
                input->OnLeverMove(on);
            else
                tool->SetIsActive(on);
        };
        switchTo(true);
        Frame(30);
        EXPECT_GT(Voice(c.loop).volume, 0.0f);
        // Taken off the hand while on: silent, though it was never switched off.
        digger->Hand()->SetNewHand(0);
        switchTo(true);
        Frame(30);
        EXPECT_FALSE(Voice(c.loop).id);
        switchTo(false);
        Frame();
    }
}

}  // namespace
