#pragma once
#include <string>

namespace eng {

/// Which frames become PNG files: every Nth frame into a folder, and the last
/// frame into a file when the program ends.
struct ScreenshotPlan {
    std::string finalFile;  ///< empty: none
    int every = 0;          ///< 0: none
    std::string folder;

    /// True when frame `frame` (1 for the first) is one of the every-N frames.
    bool WantsFrame(int frame) const { return every > 0 && frame > 0 && frame % every == 0; }
    /// "<folder>/frame_000120.png"
    std::string FramePath(int frame) const;
};

}  // namespace eng
