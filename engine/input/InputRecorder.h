#pragma once
#include <map>
#include <set>
#include <string>

#include "engine/core/WorldSystem.h"
#include "engine/input/InputEvent.h"

namespace eng {

/// Writes the input the world applies as an input script, so a live session
/// can be played again: pointer presses, moves (the last of each frame),
/// releases, fingers and keys, with waits of game time between them and a
/// quit at the end. The file is replaced atomically when recording stops.
class InputRecorder final : public WorldSystem {
public:
    ~InputRecorder() override;

    /// Runs after the input system: a frame's moves are known by then.
    int order() const override { return -999; }
    void BeginFrame() override;
    void Shutdown() override { Stop(); }

    /// Starts listening to the world's input; the script goes to `path` on Stop.
    void Start(std::string path);
    /// Ends the script with quit and writes it; false (logged) when it cannot be written.
    bool Stop();
    bool recording() const { return recording_; }
    /// The script so far.
    const std::string& text() const { return text_; }

private:
    void OnEvent(const InputEvent& e);
    void Write(const std::string& command);
    void FlushMoves();
    static std::string At(Vector2 p);

    std::string path_;
    std::string text_;
    bool recording_ = false;
    int token_ = 0;
    float lastTime_ = 0;
    float lateBy_ = 0;  // seconds the played script runs behind the live session
    std::map<int, Vector2> pendingMoves_;  // -1 the mouse, else a finger
    std::set<int> heldButtons_, heldFingers_;
    std::set<std::string> heldKeys_;
    std::set<std::string> heldPadButtons_;
    std::set<std::string> movedPadAxes_;  // axes last written away from 0
};

}  // namespace eng
