/*
 * Follows the boot screen's loading bar through the first level load: it must start empty, never
 * fall back or jump, and be nearly full when the level scene takes over.
 */
#include "game/flow/GameManager.h"
#include "game/ui/BootScreen.h"
#include "tests/game/flow/GameFixture.h"

using namespace eng;
using Corvane::Games::Managers::GameManager;

namespace {

class Boot : public test::GameFixture {};

TEST_F(Boot, LoadingBarFillsSteadilyWithTheFirstLoad) {
    auto boot = SceneManager::LoadScene(0);
    FramesUntil([&] { return boot->isDone(); });
    auto* game = GameObject::Create("GameManager")->AddComponent<GameManager>();
    game->SceneSet = {1, 4, 2, 5, 3, 6};
    auto* screen = GameObject::Create("BootScreen");
    Ref<Image> bar = Child(screen, "Bar")->AddComponent<Image>();
    bar->type = ImageType::Filled;
    auto* boots = screen->AddComponent<BootScreen>();
    test::DesignerField<Ref<Image>>(boots, "loadingBar") = bar.get();
    // One frame passes before any level load begins, so the bar has to stand at zero.
    Frames(1);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.0f);

    game->LoadCurrentLevelScene();
    float last = 0;
    bool steady = true;
    FramesUntil([&] {
        if (!bar) return true;  // the level scene has replaced the boot screen
        // The bar may rise by at most 0.6 a second, which is 0.03 in a frame of 0.05 s; the extra
        // 1e-5 allows for rounding.
        steady = steady && bar->fillAmount() >= last && bar->fillAmount() - last <= 0.6f * 0.05f + 1e-5f;
        last = bar->fillAmount();
        return false;
    }, 0.05f, 400);
    EXPECT_TRUE(steady);
    EXPECT_GT(last, 0.95f);  // full by the time the level scene replaced the boot screen
}

}  // namespace
