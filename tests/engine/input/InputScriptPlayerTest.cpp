/*
 * Plays small input scripts in a fixture world and checks what game code would see of them. A test
 * hands script text to the player, steps frames of 0.05 s, then compares the Watcher's notes, the
 * player's finished and failed state, or the Application's quit request. Recorded live input goes
 * back through the same player to show that both give the same events. The last test runs script
 * files through ScriptedInput in a world of its own. The Application is static state that outlives
 * a test, so it is reset before and after.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/input/ScriptTargets.h"
#include "InputFixture.h"

using namespace eng;

namespace {

/// Notes what the pointer and keys do each frame, as a component would see it.
class Watcher : public Behaviour {
public:
    // One entry per event in the form frame:event, with the pointer position added for the mouse,
    // such as "1:down 10,20". Within one frame the mouse entries come before the space key's.
    std::vector<std::string> seen;
    void Update() override {
        std::string f = std::to_string(Time::frameCount()) + ":";
        if (Input::GetMouseButtonDown(0)) seen.push_back(f + "down " + Pos());
        if (Input::GetMouseButtonUp(0)) seen.push_back(f + "up " + Pos());
        if (Input::GetKeyDown("space")) seen.push_back(f + "space down");
        if (Input::GetKeyUp("space")) seen.push_back(f + "space up");
    }
    // The casts drop the fraction, so 10.7 is noted as 10 and the expected strings need no float
    // formatting.
    static std::string Pos() {
        Vector2 p = Input::mousePosition();
        return std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
    }
};

class InputScriptPlayerTest : public test::InputFixture {
protected:
    // The InputFixture base is constructed first, so its world is there when the Watcher object is
    // created.
    InputScriptPlayerTest() {
        Application::Reset();
        watcher = GameObject::Create("Watcher")->AddComponent<Watcher>();
    }
    ~InputScriptPlayerTest() override { Application::Reset(); }

    InputScriptPlayer& player() { return world.GetSystem<InputScriptPlayer>(); }
    // An ASSERT inside a helper leaves only the helper: when the text does not parse, the test
    // carries on with no new script playing. The name test.txt is the one that the expected
    // failure messages begin with.
    void Play(const std::string& text) {
        InputScript s;
        std::vector<std::string> errors;
        ASSERT_TRUE(InputScript::Parse(text, "test.txt", s, errors)) << errors[0];
        player().Play(std::move(s));
    }
    /// Steps until the script ends (or a frame limit); returns the frames run.
    int RunToEnd(int limit = 1000) {
        // The finished check comes before the step, so a script that has already ended runs no
        // frames. The limit keeps a script that never ends from hanging the run.
        int n = 0;
        while (!player().finished() && n < limit) {
            Frame();
            ++n;
        }
        return n;
    }
    Watcher* watcher = nullptr;
};

// Tap and key each take two frames, one to press and one to release. After the down on frame 9,
// the two waited frames are 10 and 11, which puts the up on 12.
TEST_F(InputScriptPlayerTest, CommandsTakeAFrameEachAndWaitsCountGameTime) {
    Play("tap 10 20\nkey space\nwait 0.2\ndown 5 5\nwait frames 2\nup\n");
    RunToEnd();
    // 0.05 s frames: tap on 1-2, key on 3-4, the wait starts on 5 and ends 0.2 s later on 9.
    EXPECT_EQ(watcher->seen, (std::vector<std::string>{"1:down 10,20", "2:up 10,20", "3:space down", "4:space up", "9:down 5,5",
                                                       "12:up 5,5"}));
    EXPECT_FALSE(player().failed());
    EXPECT_EQ(player().exitCode(), 0);
}

// 0.2 s is four frames of 0.05 s, so the pointer advances 25 pixels a frame: 0, 25, 50, 75, 100.
// The eight frames leave room for the press and the release around that.
TEST_F(InputScriptPlayerTest, DragMovesAlongTheLineOverItsTime) {
    std::vector<Vector2> path;
    auto* probe = GameObject::Create("Probe")->AddComponent<Watcher>();
    (void)probe;
    Play("drag 0 0 to 100 0 over 0.2\n");
    for (int i = 0; i < 8; ++i) {
        Frame();
        // On the release frame the button no longer reads as held, so the release is asked for as
        // well; otherwise that frame's position would be missing from the path.
        if (Input::GetMouseButton(0) || Input::GetMouseButtonUp(0)) path.push_back(Input::mousePosition());
    }
    // Stops the test here if the drag was too short, since the lines below index into the path.
    ASSERT_GE(path.size(), 5u);
    EXPECT_EQ(path.front(), (Vector2{0, 0}));
    EXPECT_NEAR(path[1].x, 25, 0.1);
    EXPECT_NEAR(path[2].x, 50, 0.1);
    EXPECT_EQ(path.back(), (Vector2{100, 0}));
    EXPECT_EQ(watcher->seen.back().substr(watcher->seen.back().find(':') + 1), "up 100,0");
}

// The text may stand anywhere in a log line. The line that ends the first wait is used up by it,
// so the second wait stays open until another one is logged. Its limit of 0.5 s is ten frames, far
// more than the two that pass before that line arrives.
TEST_F(InputScriptPlayerTest, WaitForLogLineSeesOnlyNewLines) {
    Play("wait log \"door open\" 1\nwait log \"door open\" 0.5\nquit\n");
    Frame();
    Log::Info("the door open now");
    Frame();
    Frame();
    EXPECT_FALSE(player().finished());  // the second wait needs a second line
    Log::Info("door open again");
    RunToEnd();
    EXPECT_TRUE(player().finished());
    EXPECT_FALSE(player().failed());
    EXPECT_TRUE(Application::quitRequested());
}

// A failure reads as file, line, the command as written, then the reason. It also ends the script,
// asks the application to quit and sets the exit code.
TEST_F(InputScriptPlayerTest, TimedOutWaitFailsNamingTheCommand) {
    LogCapture log;
    Play("wait 0.1\nwait log \"never said\" 0.5\ntap 1 1\n");
    int frames = RunToEnd();
    EXPECT_TRUE(player().failed());
    EXPECT_EQ(player().exitCode(), InputScriptPlayer::kExitFailed);
    EXPECT_EQ(player().failure(),
              "Input script test.txt:2: wait log \"never said\" 0.5: timed out after 0.5 s waiting for a log line containing \"never said\"");
    EXPECT_TRUE(log.Contains(player().failure()));
    EXPECT_TRUE(Application::quitRequested());
    // 0.1 s is two frames and the 0.5 s timeout is ten more. The tolerance of one allows for the
    // frame on which a wait hands over to the next command.
    EXPECT_NEAR(frames, 2 + 10, 1);
    EXPECT_TRUE(watcher->seen.empty());  // nothing after the failure ran
}

// The failure quotes both the command and the awaited text, so ten million characters could appear
// in it twice. The second limit adds up all captured messages, so splitting the text over several
// lines would not pass either.
TEST_F(InputScriptPlayerTest, AHugeWaitTextIsShortenedInTheFailure) {
    LogCapture log;
    Play("wait log \"" + std::string(10'000'000, 'y') + "\" 0.1\n");
    RunToEnd();
    ASSERT_TRUE(player().failed());
    EXPECT_LT(player().failure().size(), 600u);
    size_t logged = 0;
    for (auto& m : log.messages()) logged += m.size();
    EXPECT_LT(logged, 2000u) << "the text is not written to the log in full";
}

// Two different failures: no object at the path, and an object that exists but has nothing to give
// it a position on screen.
TEST_F(InputScriptPlayerTest, MissingOrUnaimableObjectFails) {
    Play("tap Nowhere/Button\n");
    RunToEnd();
    EXPECT_EQ(player().failure(), "Input script test.txt:1: tap Nowhere/Button: no active object at 'Nowhere/Button'");

    GameObject::Create("Empty");
    Play("down Empty\n");
    RunToEnd();
    EXPECT_TRUE(player().failed());
    EXPECT_NE(player().failure().find("cannot aim at 'Empty': it has no UI rectangle, renderer or collider"), std::string::npos);
}

// The finder claims only the object named Marker and writes the pixel to aim at; for other objects
// it returns false. Marker has no components added here, so the tap can only land on 33,44 by way
// of this finder.
TEST_F(InputScriptPlayerTest, ObjectsAreAimedAtThroughRegisteredFinders) {
    ScriptTargets::Register(50, "test marker", [](GameObject* go, Vector2& at, std::string&) {
        if (go->name() != "Marker") return false;
        at = {33, 44};
        return true;
    });
    GameObject::Create("Marker");
    Play("tap Marker\n");
    RunToEnd();
    EXPECT_FALSE(player().failed()) << player().failure();
    EXPECT_EQ(watcher->seen.front().substr(watcher->seen.front().find(':') + 1), "down 33,44");
}

// Each command takes one frame, so the checks go frame by frame. The right button is pressed and
// released while the finger stays down, and neither disturbs the other.
TEST_F(InputScriptPlayerTest, FingersAndMouseButtonsAreSeparatePointers) {
    Play("finger 1 down 50 60\nright down 300 300\nright up\nfinger 1 up\n");
    Frame();
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));  // the first finger is the pointer
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // A lifted finger is still listed on the frame it ends, so its touch can be read here.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

// Without drawing there is nothing to capture, so the command is logged as skipped and counts as a
// success. With drawing on, the handler's done call decides whether the script fails, and its
// message becomes the reason.
TEST_F(InputScriptPlayerTest, HeadlessScreenshotIsSkippedAndHandlerFailuresFail) {
    LogCapture log;
    Play("screenshot a.png\n");
    RunToEnd();
    EXPECT_FALSE(player().failed());
    EXPECT_TRUE(log.Contains("screenshot a.png: skipped"));

    Application::SetHeadless(false);  // from here on the run draws
    player().SetScreenshotHandler([](const std::string&, InputScriptPlayer::ScreenshotDone done) { done(false, "disk full"); });
    Play("screenshot b.png\n");
    RunToEnd();
    EXPECT_EQ(player().failure(), "Input script test.txt:1: screenshot b.png: the screenshot failed: disk full");

    std::string taken;
    player().SetScreenshotHandler([&](const std::string& path, InputScriptPlayer::ScreenshotDone done) {
        taken = path;
        done(true, "");
    });
    // Playing a new script clears the failure of the one before, so the failed b.png does not
    // count against this run.
    Play("screenshot c.png\n");
    RunToEnd();
    EXPECT_FALSE(player().failed());
    EXPECT_EQ(taken, "c.png");
    // The flag is static, so it is set back for the tests that run after this one.
    Application::SetHeadless(true);
}

// Live, the events fall on frame 1 (down), 5 (up and space down together) and 7 (space up). A
// script gives each command a frame of its own, so the space press plays one frame late and the
// release is back on time.
TEST_F(InputScriptPlayerTest, RecordingPlaysBackTheSameInput) {
    std::string path = ::testing::TempDir() + "recorded_input.txt";
    // Removes a file left by an earlier run, so that old text cannot pass for this recording.
    std::remove(path.c_str());
    auto& recorder = world.GetSystem<InputRecorder>();
    recorder.Start(path);
    MouseDown({100, 200});
    Frame(3);
    MouseMove({110, 200});
    MouseMove({120, 210});
    Frame();
    MouseUp({120, 210});
    Key("Space", true);
    Frame(2);
    Key("Space", false);
    Frame();
    // The recorder has to stop before the file is read, and before the playback below, which would
    // otherwise be recorded too.
    ASSERT_TRUE(recorder.Stop());
    std::vector<std::string> live = watcher->seen;

    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("move 120 210\n"), std::string::npos) << text.str();
    EXPECT_EQ(text.str().find("move 110 200"), std::string::npos);  // a frame's moves end up as one
    EXPECT_NE(text.str().find("quit\n"), std::string::npos);

    watcher->seen.clear();
    InputScript s;
    std::vector<std::string> errors;
    ASSERT_TRUE(InputScript::Load(path, s, errors)) << errors[0];
    // The frame count runs on in the same world, so playback frames are compared relative to this
    // one.
    int start = Time::frameCount();
    player().Play(std::move(s));
    RunToEnd();
    ASSERT_EQ(watcher->seen.size(), live.size());
    auto frameOf = [](const std::string& e) { return std::stoi(e.substr(0, e.find(':'))); };
    for (size_t i = 0; i < live.size(); ++i) {
        // Same input; an event that shared its live frame with another comes a
        // frame later, and the next wait makes up for it.
        EXPECT_EQ(watcher->seen[i].substr(watcher->seen[i].find(':')), live[i].substr(live[i].find(':')));
        EXPECT_LE(std::abs(frameOf(watcher->seen[i]) - start - frameOf(live[i])), 1) << watcher->seen[i];
    }
    EXPECT_EQ(frameOf(watcher->seen.back()) - start, frameOf(live.back()));
}

}  // namespace

#include "engine/input/ScriptedInput.h"

namespace {

TEST(ScriptedInputTest, RunEndsWithTheScriptsExitCode) {
    Log::SetQuiet(true);
    Application::Reset();
    std::string path = ::testing::TempDir() + "timeout_script.txt";
    {
        // The inner scope closes the stream, so the text is on disk before Prepare reads it.
        std::ofstream out(path);
        out << "wait 0.1\nwait log \"the level never starts\" 0.2\n";
    }
    ScriptedInput scripted;
    std::vector<std::string> errors;
    ASSERT_TRUE(scripted.Prepare(path, "", errors));
    World world;
    scripted.Start(world);
    // The script needs about 0.3 s, or 18 ticks of 1/60 s. The cap of 100 only matters if the quit
    // request never comes.
    for (int i = 0; i < 100 && !world.quitRequested(); ++i) world.Tick(1.0f / 60.0f);
    EXPECT_TRUE(world.quitRequested());
    EXPECT_EQ(scripted.Finish(world), InputScriptPlayer::kExitFailed);
    Application::Reset();

    // The temporary stream is closed at the end of this statement. It replaces the old text with a
    // script whose second line is bad, and Prepare reports that before any world is involved.
    std::ofstream(path) << "tap 1 2\nwat 3\n";
    ScriptedInput bad;
    EXPECT_FALSE(bad.Prepare(path, "", errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(":2: expected a command"), std::string::npos);
}

}  // namespace
