#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/Options.h"
#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/Content.h"
#include "engine/data/ContentValidator.h"
#include "engine/data/ProjectSettings.h"
#include "engine/data/SceneManager.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/FrontEnd.h"
#include "engine/platform/RunMode.h"
#include "engine/render/Screen.h"
#include "engine/services/Services.h"
#include "engine/storage/AtomicWriter.h"
#include "engine/storage/Storage.h"
#include "game/fx/SC_EditorFlyCamera.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/flow/LevelSceneCheck.h"

#ifndef EXCAVATOR_VERSION
#define EXCAVATOR_VERSION "0.0.0"
#endif
#ifndef EXCAVATOR_CONTENT_DIR
#define EXCAVATOR_CONTENT_DIR "content"
#endif

namespace {

/// "content" beside the working folder when there is one, else the source tree's.
std::string DefaultContentDir() {
    std::error_code ec;
    return std::filesystem::is_directory("content", ec) ? std::string("content") : std::string(EXCAVATOR_CONTENT_DIR);
}

/// Project settings and build list, then the first scene (boot, or --scene N). False on a bad --scene.
bool StartContent(const Options& opt) {
    eng::DataProblems problems;
    eng::ProjectSettings::Load(problems);
    eng::SceneManager::LoadBuildSettings(problems);
    for (auto& p : problems) eng::Log::Error(p.ToString());
    if (!opt.sceneFile.empty()) {
        // Loaded by name, so the build list (and the zone rotation counted from it) stays as it is;
        // read now, like a build scene at start-up, so the first frame already has it.
        eng::Log::Info("Starting in scene file " + opt.sceneFile + ", boot skipped");
        if (eng::SceneManager::LoadSceneFile(opt.sceneFile, false)->failed()) {
            std::fprintf(stderr, "excavator: option --scene-file: %s cannot be loaded (see the log)\n", opt.sceneFile.c_str());
            return false;
        }
        return true;
    }
    int count = eng::SceneManager::sceneCountInBuildSettings();
    int start = opt.scene.value_or(0);
    if (start >= count) {
        std::fprintf(stderr, "excavator: option --scene: build scene %d does not exist (the build list has %d scenes)\n", start, count);
        return false;
    }
    if (opt.scene) eng::Log::Info("Starting in build scene " + std::to_string(start) + ", boot skipped");
    eng::SceneManager::LoadScene(start);
    if (opt.autoplay) AutoPlayer::Install(opt.stageLimit);
    return true;
}

/// The end of every run: the autoplay table and the program's exit code.
int Finished(const Options& opt, int code) {
    if (opt.autoplay) {
        std::fputs(("Autoplay stages\n" + AutoPlayer::Table()).c_str(), stdout);
        std::fflush(stdout);
        if (code == 0) code = AutoPlayer::ExitCode();
    }
    return code;
}

/// Developer options that change the world; none is on in a player's normal run.
void AddDeveloperAids(eng::World& world, const Options& opt) {
    if (opt.fly) world.GetSystem<FlyCameraAttacher>();
}

int RunHeadless(const Options& opt, eng::ScriptedInput& scripted) {
    eng::World world;
    eng::Application::SetHeadless(true);
    // Without a window the screen is a setting, so pixel places in scripts mean the same as in the window.
    eng::Screen::SetSize(opt.windowWidth, opt.windowHeight);
    scripted.Start(world);
    AddDeveloperAids(world, opt);
    if (!StartContent(opt)) return 2;
    const float dt = opt.fixedDt.value_or(1.0f / 60.0f);
    eng::Log::Info("Headless run: frame time " + std::to_string(dt) + " s" +
                   (opt.frames >= 0 ? ", " + std::to_string(opt.frames) + " frames" : ""));
    int frame = 0;
    while ((opt.frames < 0 || frame < opt.frames) && !world.quitRequested()) {
        world.Tick(dt);
        ++frame;
    }
    eng::Log::Info("Stopped after " + std::to_string(frame) + " frames");
    return Finished(opt, scripted.Finish(world));
}

eng::FrontEndSettings FrontEndSettingsFrom(const Options& opt, eng::RunMode mode) {
    eng::FrontEndSettings s;
    s.mode = mode;
    s.width = opt.windowWidth;
    s.height = opt.windowHeight;
    s.frames = opt.frames;
    s.fixedDt = opt.fixedDt;
    s.screenshots.finalFile = opt.screenshotFile;
    s.screenshots.every = opt.screenshotEvery;
    s.screenshots.folder = opt.screenshotDir;
    if (opt.renderScale) {
        s.resolution.dynamic = false;
        s.resolution.fixedScale = opt.renderScale;
    }
    if (opt.dynamicResolution) s.resolution.dynamic = true;
    s.resolution.targetFps = opt.targetFps;
    s.stats = opt.stats;
    return s;
}

/// The world and the window's loop, kept off the stack: in the browser the loop outlives this call.
int RunWithWindow(const Options& opt, eng::ScriptedInput& scripted, eng::RunMode mode) {
    static std::unique_ptr<eng::World> world;
    world = std::make_unique<eng::World>();
    scripted.Start(*world);
    AddDeveloperAids(*world, opt);
    if (!StartContent(opt)) return 2;
    eng::FrontEndSettings settings = FrontEndSettingsFrom(opt, mode);
    settings.afterRun = [&opt, &scripted](int code) {
        int scriptCode = scripted.Finish(*world);
        int result = Finished(opt, code != 0 ? code : scriptCode);
        world.reset();
        return result;
    };
    return eng::FrontEnd::Run(*world, settings);
}

/// A window on the display (or offscreen when there is none), real frame time.
int RunWindowed(const Options& opt, eng::ScriptedInput& scripted) {
    eng::RunMode mode = eng::RunModeChoice::Resolve(eng::RunMode::Windowed, eng::RunModeChoice::DisplayAvailable());
    // Only a player at a window hears the game; offscreen and headless runs stay silent.
    eng::Audio::AllowDevice(mode == eng::RunMode::Windowed);
    return RunWithWindow(opt, scripted, mode);
}

/// Real drawing without a display: fixed frame time, screenshots for checks.
int RunOffscreen(const Options& opt, eng::ScriptedInput& scripted) { return RunWithWindow(opt, scripted, eng::RunMode::Offscreen); }

}  // namespace

int main(int argc, char** argv) {
    // Static: in the browser the run goes on after main has returned to the page.
    static Options opt;
    std::string error;
    if (!ParseOptions(argc, argv, opt, error)) {
        std::fprintf(stderr, "excavator: %s\n", error.c_str());
        return 2;
    }
    if (opt.help) {
        std::fputs(HelpText().c_str(), stdout);
        return 0;
    }
    if (opt.version) {
        std::printf("excavator %s\n", EXCAVATOR_VERSION);
        return 0;
    }
    if (!opt.logFile.empty() && !eng::Log::SetFile(opt.logFile)) {
        std::fprintf(stderr, "excavator: cannot open log file '%s'\n", opt.logFile.c_str());
        return 2;
    }
    LevelSceneCheck::Register();
    if (opt.validate) return eng::ContentValidator::RunCommand(opt.validateDir.empty() ? DefaultContentDir() : opt.validateDir, stdout, stderr);
    eng::Content::SetRoot(DefaultContentDir());
    // A script that does not parse stops the run before anything happens.
    static eng::ScriptedInput scripted;
    std::vector<std::string> scriptErrors;
    if (!scripted.Prepare(opt.inputScript, opt.recordFile, scriptErrors)) {
        for (const std::string& e : scriptErrors) std::fprintf(stderr, "excavator: %s\n", e.c_str());
        return 2;
    }
    eng::Random::InitState(opt.seed.value_or(0));
    if (!opt.dataDir.empty()) eng::Storage::SetDataDir(opt.dataDir);
    if (int stale = eng::AtomicWriter::RemoveStaleTemporaries(eng::Storage::DataDir()))
        eng::Log::Info("Removed " + std::to_string(stale) + " temporary files that interrupted saves left in " + eng::Storage::DataDir());
    eng::Services::Configure({eng::Storage::DataDir(), opt.remoteConfigFile});
    if (opt.headless) return RunHeadless(opt, scripted);
    if (opt.offscreen) return RunOffscreen(opt, scripted);
    return RunWindowed(opt, scripted);
}
