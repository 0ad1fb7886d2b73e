/*
 * Feeds finger and mouse events to the input system and checks which presses it reports as taps,
 * and when. The fixture sets the limits for time and movement and copies each reported finger into
 * taps. Frames last a fixed 0.05 s, so the length of a press is set by the number of frames
 * between its two events.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "InputFixture.h"

using namespace eng;
using K = InputEvent::Kind;

namespace {

class FingerTapTest : public test::InputFixture {
protected:
    FingerTapTest() {
        input().tapSettings.maxDuration = 0.25f;  // 5 frames of 0.05 s
        input().tapSettings.maxMovement = 20.0f;
        input().OnFingerTap.Add([this](const eng::Finger& f) { taps.push_back(f); });
    }
    std::vector<eng::Finger> taps;
};

struct TapCase {
    const char* name;
    int heldFrames;            // frames between press and release
    std::vector<Vector2> path;  // positions visited while held, relative to the press
    Vector2 release;            // release position relative to the press
    bool tap;
};

TEST_F(FingerTapTest, TapNeedsAShortAndStillPress) {
    // The limits themselves still count as a tap: 5 frames are 0.25 s, and (12, 16) is exactly 20
    // pixels away, while (12.5, 16) is about 20.3. The last case ends where it began but was 30
    // away in between, so the farthest point decides, not the release.
    const TapCase cases[] = {
        {"at the time limit", 5, {}, {0, 0}, true},
        {"one frame too long", 6, {}, {0, 0}, false},
        {"moved exactly the limit", 2, {}, {12, 16}, true},
        {"moved just beyond the limit", 2, {}, {12.5f, 16}, false},
        {"went away and came back", 3, {{30, 0}}, {0, 0}, false},
    };
    for (const TapCase& c : cases) {
        SCOPED_TRACE(c.name);
        taps.clear();
        Vector2 at{300, 300};
        Finger(1, K::FingerDown, at);
        Frame();
        // Starts at 1 because the frame that took the press is already one of the held ones: 5
        // held frames are that one and four from this loop.
        for (int i = 1; i < c.heldFrames; ++i) {
            if (static_cast<size_t>(i - 1) < c.path.size()) Finger(1, K::FingerMove, at + c.path[static_cast<size_t>(i - 1)]);
            Frame();
        }
        Finger(1, K::FingerUp, at + c.release);
        Frame();
        ASSERT_EQ(taps.size(), c.tap ? 1u : 0u);
        if (c.tap) {
            EXPECT_EQ(taps[0].index, 1);
            EXPECT_EQ(taps[0].screenPosition, at + c.release);
            EXPECT_NEAR(taps[0].duration(), c.heldFrames * kDt, 1e-4);
        }
        // A frame without events passes before the next case uses finger 1 again.
        Frame();
    }
}

TEST_F(FingerTapTest, MouseClickIsAFingerTap) {
    MouseDown({10, 20});
    Frame();
    MouseUp({10, 20});
    Frame();
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_EQ(taps[0].index, eng::Finger::kMouse);
}

/// Notes, in Update, whether the tap of a release was reported before the release is seen.
class ReleaseWatcher : public Behaviour {
public:
    const std::vector<eng::Finger>* taps = nullptr;
    // -1 means the release was never seen and 0 that it was seen before the tap, so a failure
    // tells the two apart.
    int tapsSeenAtRelease = -1;
    void Update() override {
        if (Input::GetMouseButtonUp(0)) tapsSeenAtRelease = static_cast<int>(taps->size());
    }
};

TEST_F(FingerTapTest, TapArrivesBeforeComponentsSeeTheRelease) {
    auto* watcher = GameObject::Create("Watcher")->AddComponent<ReleaseWatcher>();
    watcher->taps = &taps;
    // The watcher gets a frame before the press, so that it is already updating when the release
    // comes.
    Frame();
    Finger(0, K::FingerDown, {50, 50});
    Frame();
    Finger(0, K::FingerUp, {50, 50});
    Frame();
    EXPECT_EQ(watcher->tapsSeenAtRelease, 1);
}

TEST_F(FingerTapTest, PressOverUiIsMarkedSoDragsCanSkipIt) {
    // Only the left 100 pixels count as UI, so of the two presses in the same frame the one at 50
    // is marked and the one at 500 is not. The mark belongs to each finger, not to the frame.
    input().SetOverUiQuery([](Vector2 p) { return p.x < 100; });
    Finger(0, K::FingerDown, {50, 50});
    Finger(1, K::FingerDown, {500, 50});
    Frame();
    ASSERT_EQ(input().fingers().size(), 2u);
    EXPECT_TRUE(input().fingers()[0].startedOverGui);
    EXPECT_FALSE(input().fingers()[1].startedOverGui);
}

}  // namespace
