/*
 * Covers gamepad input from queued events to recorded scripts. Buttons and axes are queued like
 * other input and read after a frame, by name and in any case. All pads share one set of buttons
 * and axes, and the system only counts how many are connected. The last tests parse the pad
 * commands of the script language, then play a script while the recorder listens, which ties
 * parser, player, input system and recorder together.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptPlayer.h"
#include "InputFixture.h"

using namespace eng;

namespace {

struct PadInputTest : test::InputFixture {
    void Pad(InputEvent e) { input().Queue(std::move(e)); }
    void Button(const char* name, bool down) { Pad(InputEvent::PadButton(name, down)); }
    /// Down, held, up flags of a button this frame.
    std::string Seen(const char* name) {
        return std::string(input().GetPadButtonDown(name) ? "d" : "") + (input().GetPadButton(name) ? "h" : "") +
               (input().GetPadButtonUp(name) ? "u" : "");
    }
};

// The press and release arrive together, but the second is put off by a frame: the first frame
// reads "dh", the next "u", and the button is at rest after that.
TEST_F(PadInputTest, ButtonsChangeOncePerFrameByNameInAnyCase) {
    Pad(InputEvent::PadConnection(true));
    Button("A", true);
    Button("a", false);  // released within the same frame: still seen held for one
    Frame();
    EXPECT_EQ(Seen("a"), "dh");
    EXPECT_TRUE(Input::GetPadButtonDown("A"));
    EXPECT_TRUE(Input::padConnected());
    Frame();
    EXPECT_EQ(Seen("a"), "u");
    Frame();
    EXPECT_EQ(Seen("a"), "");
    // The button was never down, so there is no "u" for a release without a press.
    Button("x", false);  // a stray release changes nothing
    Frame();
    EXPECT_EQ(Seen("x"), "");
}

// The cases run in order on one axis, so each starts from the value before. The NaN follows a
// reading of 1, which shows that it sets the axis to 0 and does not keep the old value. Infinity
// also gives 0 and is not clamped to 1.
TEST_F(PadInputTest, AxesAreClampedAndANonNumberReadsZero) {
    struct Case {
        float sent, read;
    };
    for (Case c : {Case{0.5f, 0.5f}, Case{-3.0f, -1.0f}, Case{2.0f, 1.0f}, Case{std::nanf(""), 0.0f}, Case{INFINITY, 0.0f}}) {
        Pad(InputEvent::PadAxis("LeftX", c.sent));
        Frame();
        EXPECT_FLOAT_EQ(Input::GetPadAxis("leftx"), c.read) << c.sent;
    }
    EXPECT_EQ(Input::GetPadAxis("righttrigger"), 0.0f);  // never moved
}

// Nothing says which pad a button belongs to, so removing one of two pads has to leave the button
// held. Only when the count reaches 0 are the buttons released and the axes set to 0.
TEST_F(PadInputTest, LosingTheLastPadOrTheFocusLetsGoOfEverything) {
    Pad(InputEvent::PadConnection(true));
    Pad(InputEvent::PadConnection(true));
    Button("a", true);
    Pad(InputEvent::PadAxis("lefty", -1));
    Frame();
    Pad(InputEvent::PadConnection(false));  // one of two: the other may still hold it
    Frame();
    EXPECT_EQ(Seen("a"), "h");
    EXPECT_EQ(input().padCount(), 1);
    Pad(InputEvent::PadConnection(false));
    Frame();
    EXPECT_EQ(Seen("a"), "u");
    EXPECT_EQ(Input::GetPadAxis("lefty"), 0.0f);
    EXPECT_FALSE(Input::padConnected());
    // The count must not go below 0, or the next pad to connect would bring it to 0 and still read
    // as not connected.
    Pad(InputEvent::PadConnection(false));  // more removals than pads: stays at none
    Frame();
    EXPECT_EQ(input().padCount(), 0);

    Pad(InputEvent::PadConnection(true));
    Button("b", true);
    Pad(InputEvent::PadAxis("leftx", 1));
    Frame();
    // ReleaseAll has the same effect on the button and the axis as losing the last pad, though the
    // pad was not removed.
    InputEvent lost;
    lost.kind = InputEvent::Kind::ReleaseAll;
    Pad(lost);
    Frame();
    EXPECT_EQ(Seen("b"), "u");
    EXPECT_EQ(Input::GetPadAxis("leftx"), 0.0f);
}

// The last press may come from a finger, a key or a pad button, and the newest one decides. Before
// the first press the frame is -1, which no real frame count matches.
TEST_F(PadInputTest, LatestPressSaysWhetherAFingerMadeIt) {
    EXPECT_EQ(input().lastPressFrame(), -1);
    Finger(0, InputEvent::Kind::FingerDown, {10, 10});
    Frame();
    EXPECT_TRUE(input().lastPressWasFinger());
    Finger(0, InputEvent::Kind::FingerUp, {10, 10});
    // The finger's release comes just before this, but only a press changes the answer, so it is
    // the key that turns it to false.
    Key("w", true);
    Frame(2);
    EXPECT_FALSE(input().lastPressWasFinger());
    Finger(1, InputEvent::Kind::FingerDown, {10, 10});
    Frame();
    EXPECT_TRUE(input().lastPressWasFinger());
    Button("start", true);
    Frame();
    EXPECT_FALSE(input().lastPressWasFinger());
    // The start button went down in the frame just run, so its number is the current one.
    EXPECT_EQ(input().lastPressFrame(), Time::frameCount());
}

// Pad commands keep the button or axis name in text and an axis position in value, which must lie
// between -1 and 1.
TEST(PadScriptParse, PadCommandsReadBackAndBadOnesSayWhatWasExpected) {
    InputScript s;
    std::vector<std::string> errors;
    ASSERT_TRUE(InputScript::Parse("pad connect\npad press a\npad down rightshoulder\npad up rightshoulder\n"
                                   "pad axis leftx -0.5\npad disconnect\n",
                                   "pad.txt", s, errors))
        << errors[0];
    using K = ScriptCommand::Kind;
    ASSERT_EQ(s.commands.size(), 6u);
    EXPECT_EQ(s.commands[0].kind, K::PadConnect);
    EXPECT_EQ(s.commands[1].kind, K::PadPress);
    EXPECT_EQ(s.commands[1].text, "a");
    EXPECT_EQ(s.commands[2].kind, K::PadDown);
    EXPECT_EQ(s.commands[3].kind, K::PadUp);
    EXPECT_EQ(s.commands[4].kind, K::PadAxis);
    EXPECT_EQ(s.commands[4].text, "leftx");
    EXPECT_FLOAT_EQ(s.commands[4].value, -0.5f);
    EXPECT_EQ(s.commands[5].kind, K::PadDisconnect);

    struct Case {
        const char* line;
        const char* expected;
    };
    // "pad axis 0.5" has a number where the axis name should be, and gets the same message as a
    // missing or too large value.
    for (Case c : {Case{"pad", "expected connect, disconnect, press, down, up or axis after 'pad'"},
                   Case{"pad shake", "got 'shake'"}, Case{"pad press", "expected a button name after 'pad press'"},
                   Case{"pad axis leftx", "a value from -1 to 1"}, Case{"pad axis leftx 1.5", "a value from -1 to 1"},
                   Case{"pad axis 0.5", "a value from -1 to 1"}, Case{"pad connect now", "expected the end of the line"},
                   Case{"pad press a b", "expected the end of the line, got 'b'"}}) {
        SCOPED_TRACE(c.line);
        // The list is shared by all cases, so it is emptied to let the count below stand for this
        // line alone.
        errors.clear();
        // The line is passed without a line break at its end, so the parser must also accept a
        // last line that just stops.
        EXPECT_FALSE(InputScript::Parse(c.line, "bad.txt", s, errors));
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.expected), std::string::npos) << errors[0];
    }
}

// The recorder starts first, so it catches the script from its first command. Each command takes a
// frame, and the press takes two.
TEST_F(PadInputTest, ScriptedPadPlaysFrameByFrameAndRecordsBack) {
    Application::Reset();
    std::string path = ::testing::TempDir() + "recorded_pad.txt";
    world.GetSystem<InputRecorder>().Start(path);
    InputScript s;
    std::vector<std::string> errors;
    ASSERT_TRUE(InputScript::Parse("pad connect\npad press a\npad axis leftx 0.75\n", "pad.txt", s, errors));
    auto& player = world.GetSystem<InputScriptPlayer>();
    player.Play(std::move(s));
    std::vector<std::string> frames;
    for (int i = 0; i < 5; ++i) {
        Frame();
        frames.push_back(Seen("a") + "/" + InputScript::FormatNumber(Input::GetPadAxis("leftx")));
    }
    EXPECT_TRUE(player.finished());
    // Frame by frame: connect, a down, a up, the axis moving to 0.75, and then a frame with no
    // command, on which the axis keeps its value.
    EXPECT_EQ(frames, (std::vector<std::string>{"/0", "dh/0", "u/0", "/0.75", "/0.75"}));
    ASSERT_TRUE(world.GetSystem<InputRecorder>().Stop());
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    // The recording holds single events, so the one press command comes back as a separate down
    // and up.
    for (const char* line : {"pad connect\n", "pad down a\n", "pad up a\n", "pad axis leftx 0.75\n"})
        EXPECT_NE(text.str().find(line), std::string::npos) << line << " in\n" << text.str();
    Application::Reset();
}

}  // namespace
