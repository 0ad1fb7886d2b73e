#pragma once
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/ComponentInfo.h"
#include "engine/data/Content.h"
#include "engine/data/DataProblem.h"
#include "engine/data/ProjectSettings.h"
#include "engine/data/SceneManager.h"
#include "engine/fluid/FluidSolver.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/services/Services.h"
#include "engine/storage/Storage.h"
#include "tests/support/SceneStages.h"
#include "tests/engine/services/TempFolder.h"
#include "tests/support/ComponentFields.h"

namespace concrete_test {

using test::FieldOf;

inline eng::GameObject* Child(eng::GameObject* parent, const std::string& name, eng::Vector3 local = {}) {
    eng::GameObject* go = eng::GameObject::Create(name);
    if (parent) go->transform()->SetParent(parent->transform());
    go->transform()->SetLocalPosition(local);
    return go;
}

struct WorldTest : testing::Test {
    WorldTest() { eng::Log::SetQuiet(true); }
    ~WorldTest() override { eng::Layers::ResetDefaults(); }
    /// Frames of `dt` seconds; each runs one physics step at the default 0.02 s.
    void Frames(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i) world.Tick(dt);
    }
    eng::World world;
};

/// The real content in a fresh data folder with an input script played from
/// the start of a build scene to the script's end (or two minutes of frames).
/// The concrete showcase: one form, laid out as concrete_stage.txt expects.
constexpr int kShowcase = -1;

struct ScriptRun {
    ScriptRun() {
        eng::Log::SetQuiet(true);
        eng::Storage::SetDataDir(data.path());
        eng::Content::SetRoot(std::string(EXCAVATOR_SOURCE_DIR) + "/content");
        eng::Services::Configure({data.path(), ""});
    }
    ~ScriptRun() { eng::Storage::Reset(); }
    /// Plays `text` in build scene `scene` (or the showcase); false (with the reason in `problem`) when it cannot start.
    bool Play(const std::string& text, const std::string& name, int scene) {
        eng::DataProblems problems;
        if (!eng::ProjectSettings::Load(problems) || !eng::SceneManager::LoadBuildSettings(problems)) {
            problem = "the project settings or the build list did not load";
            return false;
        }
        eng::SceneManager::LoadScene(scene == kShowcase ? test::AddStageScene("demo/stages/concrete_stage.json") : scene);
        eng::InputScript script;
        std::vector<std::string> errors;
        if (!eng::InputScript::Parse(text, name, script, errors)) {
            problem = errors.empty() ? "bad script" : errors.front();
            return false;
        }
        player = &world.GetSystem<eng::InputScriptPlayer>();
        player->Play(std::move(script));
        for (int i = 0; i < 60 * 120 && !player->finished(); ++i) {
            world.Tick(1.0f / 60.0f);
            if (auto* solver = eng::FindObjectOfType<eng::FluidSolver>()) mostParticles = std::max(mostParticles, solver->simulation().count());
        }
        return true;
    }

    test::TempFolder data;
    eng::LogCapture log;
    eng::World world;
    eng::InputScriptPlayer* player = nullptr;
    int mostParticles = 0;  ///< most fluid particles alive at once
    std::string problem;
};

}  // namespace concrete_test
