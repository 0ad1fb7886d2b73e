#pragma once
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/core/WorldSystem.h"
#include "engine/input/InputScript.h"

namespace eng {

/// Plays an input script into the world's input: at the start of each frame,
/// before the input is applied, it runs commands until one has to wait.
/// Pointer and key events take a frame each; waits count game time, frames,
/// or log lines. A failed wait or a missing object logs a line naming the
/// command, sets exitCode() to kExitFailed and asks the program to quit.
class InputScriptPlayer final : public WorldSystem {
public:
    /// Exit code of a run whose script failed.
    static constexpr int kExitFailed = 3;

    /// Reports whether a screenshot was written (or why not).
    using ScreenshotDone = std::function<void(bool ok, const std::string& error)>;
    /// Takes a screenshot of the frame to `path` and calls `done`, at once or later.
    using ScreenshotFn = std::function<void(const std::string& path, ScreenshotDone done)>;

    InputScriptPlayer();
    ~InputScriptPlayer() override;

    /// Runs before the input system so its events count for the same frame.
    int order() const override { return -1500; }
    void BeginFrame() override;
    void Shutdown() override;

    /// Starts a script from its first command at the next frame.
    void Play(InputScript script);
    bool playing() const { return playing_; }
    /// True once the last command ran or quit did.
    bool finished() const { return finished_; }
    bool failed() const { return failed_; }
    /// 0, or kExitFailed after a failure.
    int exitCode() const { return failed_ ? kExitFailed : 0; }
    /// The line that was logged for the failure.
    const std::string& failure() const { return failure_; }

    /// Without a handler, or in a headless run, screenshots are skipped with a log line.
    void SetScreenshotHandler(ScreenshotFn handler) { screenshot_ = std::move(handler); }

private:
    enum class Step {
        Next,       ///< done; the next command runs in this frame
        NextFrame,  ///< done; the next command runs in the next frame
        Wait,       ///< not done; run it again next frame
        Fail,       ///< failed; failure_ is set
    };
    struct Shot {
        bool done = false, ok = false;
        std::string error;
    };

    Step Run(const ScriptCommand& c);
    Step RunWait(const ScriptCommand& c);
    Step RunPointer(const ScriptCommand& c);
    Step RunKey(const ScriptCommand& c);
    Step RunPad(const ScriptCommand& c);
    Step RunScreenshot(const ScriptCommand& c);
    bool Resolve(const ScriptCommand& c, const ScriptPlace& place, Vector2& out);
    void SendPointer(const ScriptCommand& c, int what, Vector2 at);
    Step Fail(const ScriptCommand& c, const std::string& what);
    std::string Where(const ScriptCommand& c) const;
    void Say(const std::string& line, bool error);
    bool TakeLogLine(const std::string& text);
    void Finish();

    InputScript script_;
    size_t index_ = 0;
    std::atomic<bool> playing_ = false;  // read by the log listener, which may run on any thread
    bool finished_ = false, failed_ = false;
    std::string failure_;

    // State of the command being run.
    int phase_ = 0;
    float startTime_ = 0;
    int untilFrame_ = 0;
    Vector2 from_, to_;
    std::shared_ptr<Shot> shot_;

    std::map<int, Vector2> pointerAt_;  // -1 the mouse, else a finger
    ScreenshotFn screenshot_;

    std::mutex logMutex_;
    std::vector<std::string> logLines_;  // lines written since the last matched wait
    int logToken_ = 0;
    bool speaking_ = false;          // the player is writing its own line, on speaker_
    std::thread::id speaker_;
};

}  // namespace eng
