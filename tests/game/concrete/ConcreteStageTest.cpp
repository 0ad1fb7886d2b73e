// The concrete stage through real input: the demo script starts the zone,
// swings the pourer over the form, throws the lever and pours until the bar is full.
#include "ConcreteFixture.h"
#include "engine/data/Content.h"
#include "engine/data/DataProblem.h"
#include "engine/data/ProjectSettings.h"
#include "engine/data/SceneManager.h"
#include "engine/fluid/FluidSolver.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/services/Services.h"
#include "engine/storage/Storage.h"
#include "game/flow/StageManager.h"
#include "game/sites/ConcrateAreaManager.h"
#include "game/ui/FillBar.h"
#include "game/ui/UIManager.h"
#include "tests/engine/services/TempFolder.h"
#include "tests/support/SceneStages.h"
#include "tests/support/TextFiles.h"

using namespace eng;

namespace {

TEST(ConcreteStage, TheDemoScriptPoursTheFormFull) {
    Log::SetQuiet(true);
    test::TempFolder data;
    Storage::SetDataDir(data.path());
    LogCapture log;
    World world;
    Content::SetRoot(std::string(EXCAVATOR_SOURCE_DIR) + "/content");
    Services::Configure({data.path(), ""});
    DataProblems problems;
    ASSERT_TRUE(ProjectSettings::Load(problems));
    ASSERT_TRUE(SceneManager::LoadBuildSettings(problems));
    SceneManager::LoadScene(test::AddStageScene("demo/stages/concrete_stage.json"));
    InputScript script;
    std::vector<std::string> errors;
    std::string text = test::ReadFile(std::string(EXCAVATOR_SOURCE_DIR) + "/content/demo/concrete_stage.txt");
    ASSERT_TRUE(InputScript::Parse(text, "concrete_stage.txt", script, errors)) << errors.front();
    auto& player = world.GetSystem<InputScriptPlayer>();
    player.Play(std::move(script));
    int most = 0;
    for (int i = 0; i < 60 * 120 && !player.finished(); ++i) {
        world.Tick(1.0f / 60.0f);
        if (auto* solver = FindObjectOfType<FluidSolver>()) most = std::max(most, solver->simulation().count());
    }
    ASSERT_TRUE(player.finished());
    ASSERT_FALSE(player.failed()) << player.failure();
    auto* ui = Corvane::Games::Managers::UIManager::Instance();
    ASSERT_NE(ui, nullptr);
    EXPECT_TRUE(ui->fillBar->filled());
    EXPECT_GT(most, 100) << "concrete was poured";
    auto* area = FindObjectOfType<ConcrateAreaManager>(true);
    ASSERT_NE(area, nullptr);
    EXPECT_TRUE(area->running());
    EXPECT_TRUE(log.Contains("Analytics: level_completed, level 1"));
}

}  // namespace
