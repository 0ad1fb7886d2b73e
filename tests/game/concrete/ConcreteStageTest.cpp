// The concrete stage through real input: the demo script starts the zone,
// throws the lever, lifts the chute over the form and pours until the bar is full.
#include "ConcreteFixture.h"
#include "game/sites/ConcrateAreaManager.h"
#include "game/ui/FillBar.h"
#include "game/ui/UIManager.h"
#include "tests/support/TextFiles.h"

using namespace eng;

namespace {

TEST(ConcreteStage, TheDemoScriptPoursTheFormFull) {
    concrete_test::ScriptRun run;
    const std::string path = std::string(EXCAVATOR_SOURCE_DIR) + "/content/demo/concrete_stage.txt";
    ASSERT_TRUE(run.Play(test::ReadFile(path), "concrete_stage.txt", concrete_test::kShowcase)) << run.problem;
    ASSERT_TRUE(run.player->finished());
    ASSERT_FALSE(run.player->failed()) << run.player->failure();
    auto* ui = Corvane::Games::Managers::UIManager::Instance();
    ASSERT_NE(ui, nullptr);
    EXPECT_TRUE(ui->fillBar->filled());
    EXPECT_GT(run.mostParticles, 100) << "concrete was poured";
    auto* area = FindObjectOfType<ConcrateAreaManager>(true);
    ASSERT_NE(area, nullptr);
    EXPECT_TRUE(area->running());
    EXPECT_TRUE(run.log.Contains("Analytics: level_completed, level 1"));
}

}  // namespace
