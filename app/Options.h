#pragma once
#include <optional>
#include <string>
#include <vector>

/// Command-line options of the excavator program.
struct Options {
    bool help = false;
    bool version = false;
    bool headless = false;
    bool offscreen = false;          ///< draw without a display (SDL's offscreen driver)
    int windowWidth = 1280;          ///< --window WxH
    int windowHeight = 720;
    std::string screenshotFile;      ///< PNG of the last frame, written when the program ends
    int screenshotEvery = 0;         ///< write every Nth frame ...
    std::string screenshotDir;       ///< ... into this folder
    std::string sceneFile;           ///< start in this scene file (content-relative) instead of the build list's
    int frames = -1;                 ///< quit after this many frames; -1 runs until quit
    std::optional<float> fixedDt;    ///< fixed frame time in seconds
    std::optional<unsigned> seed;    ///< global random seed
    std::string logFile;
    std::string dataDir;             ///< preferences and save files; empty uses the per-user folder
    std::string remoteConfigFile;    ///< remote-configuration values instead of <data-dir>/remote-config.json
    std::string inputScript;         ///< input script to play
    std::string recordFile;          ///< where to write the session's input as a script
    std::optional<int> scene;        ///< start in this build scene, skipping boot
    bool fly = false;                ///< developer fly camera on every scene's main camera
    bool autoplay = false;           ///< let the bot play from the saved progress on
    float stageLimit = 120.0f;       ///< --stage-limit: game seconds a stage may take under autoplay
    // Renderer choices for this run; they win over the player's "graphics" settings.
    std::optional<float> renderScale;  ///< --render-scale: the 3-D scene at this fixed scale (0.5 .. 1.0)
    bool dynamicResolution = false;    ///< --dynamic-resolution: scale chosen each second to hold the target
    std::optional<int> targetFps;      ///< --target-fps
    bool stats = false;                ///< --stats: overlay and log line of frame and phase times
    bool validate = false;           ///< `excavator validate [CONTENT_DIR]`
    std::string validateDir;         ///< content folder to check; empty: the game's
    std::vector<std::string> positional;
};

/// One option as --help lists it.
struct OptionHelp {
    const char* name;
    const char* argument;
    const char* text;
};
const std::vector<OptionHelp>& OptionList();

/// Parses argv; on a bad argument returns false and sets `error` to a line
/// naming the option and what is wrong.
bool ParseOptions(int argc, char** argv, Options& out, std::string& error);
std::string HelpText();
