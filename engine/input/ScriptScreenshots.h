#pragma once
#include <string>
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/input/InputScriptPlayer.h"

namespace eng {

/// Takes the screenshots an input script asks for: the picture of the frame
/// in which it was asked, read back after the renderer has drawn it (before
/// the window shows it) and written as a PNG.
class ScriptScreenshots final : public WorldSystem {
public:
    /// After the renderer's drawing in the Render phase.
    int order() const override { return 2000; }
    void Render() override;

    /// Queues a screenshot of this frame; `done` is called at the end of its drawing.
    void Request(const std::string& path, InputScriptPlayer::ScreenshotDone done);

private:
    struct Pending {
        std::string path;
        InputScriptPlayer::ScreenshotDone done;
    };
    std::vector<Pending> pending_;
};

}  // namespace eng
