/*
 * Connects a loaded input script and an optional recording to a world's systems. Prepare must come
 * first, since Start acts on the script and record path it stored. Finish stops the recorder and
 * takes the exit code from the player, or 0 when there is none.
 */
#include "engine/input/ScriptedInput.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/input/ScriptScreenshots.h"

namespace eng {

bool ScriptedInput::Prepare(const std::string& scriptPath, const std::string& recordPath, std::vector<std::string>& errors) {
    recordPath_ = recordPath;
    hasScript_ = !scriptPath.empty();
    return !hasScript_ || InputScript::Load(scriptPath, script_, errors);
}

void ScriptedInput::Start(World& world) {
    if (!recordPath_.empty()) world.GetSystem<InputRecorder>().Start(recordPath_);
    if (hasScript_) {
        Log::Info("Input script " + script_.fileName + ": " + std::to_string(script_.commands.size()) + " commands");
        auto& player = world.GetSystem<InputScriptPlayer>();
        ScriptScreenshots& shots = world.GetSystem<ScriptScreenshots>();
        // The handler keeps a reference to the world's screenshot system, so it must not be called
        // once that system is gone. It is set before Play so that the script's first command can
        // already use it.
        player.SetScreenshotHandler([&shots](const std::string& path, InputScriptPlayer::ScreenshotDone done) {
            shots.Request(path, std::move(done));
        });
        player.Play(script_);
    }
}

int ScriptedInput::Finish(World& world) {
    if (InputRecorder* recorder = world.FindSystem<InputRecorder>()) recorder->Stop();
    InputScriptPlayer* player = world.FindSystem<InputScriptPlayer>();
    if (!player) return 0;
    if (player->playing()) Log::Warning("Input script " + script_.fileName + " stopped before its end");
    return player->exitCode();
}

}  // namespace eng
