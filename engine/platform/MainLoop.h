#pragma once
#include <functional>

namespace eng {

/// The frame loop of a window: calls `frame` once a display frame until it
/// returns false, then `finish` once, which gives the program's exit code.
/// On the desktop this loops in place and returns that code. In the browser
/// each frame is handed to the page's own loop, so that it can draw and take
/// input in between; the call does not return (the code after it never
/// runs), and the program ends with `finish`'s code when the loop ends.
int RunMainLoop(std::function<bool()> frame, std::function<int()> finish);

/// True when RunMainLoop returns, i.e. code after it runs (the desktop).
bool MainLoopReturns();

}  // namespace eng
