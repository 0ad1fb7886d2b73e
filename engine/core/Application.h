#pragma once
#include <string>

namespace eng {

/// Process-wide facts and requests the front end acts on.
class Application {
public:
    /// Asks the front end to stop after this frame.
    static void Quit();
    static bool quitRequested();
    /// Asks for a debug pause: the windowed front end holds the game until a
    /// key is pressed; headless runs log the request and go on.
    static void RequestDebugPause();
    static bool debugPauseRequested();
    static void ClearDebugPause();
    /// True when there is no window and no GL (tests, benchmarks, headless play).
    static bool isHeadless();
    static void SetHeadless(bool headless);
    /// True on platforms played by touch first (phones, tablets); the front end
    /// sets it from the platform it runs on. Desktop hints can hide there.
    static bool isTouchFirst();
    static void SetTouchFirst(bool touchFirst);
    static void Reset();
};

}  // namespace eng
