/*
 * Checks which of two virtual cameras has the higher priority before and after the start tap, and
 * that an impulse shakes the view. The fixture creates both cameras, the impulse source and the
 * HUD before the controller, which looks its cameras up by object name on start-up. Priorities
 * change inside the controller's calls, while the live camera is read after a frame.
 */
#include "engine/camera/ImpulseSource.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/camera/VirtualCameraSystem.h"
#include "game/feedback/CameraController.h"
#include "tests/game/ui/HudBuilder.h"

using namespace eng;

namespace {

class Cameras : public test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        auto* main = GameObject::Create("Main Camera");
        main->SetTag("MainCamera");
        overview = Camera("GameStartCamera", {0, 20, -20});
        digger = Camera("DiggerCamera", {0, 3, -4});
        impulse = digger->gameObject()->AddComponent<ImpulseSource>();
        ui = test::HudBuilder{}.Build();
        // The controller comes last so that its start-up, completed by the frame below, finds the
        // cameras and the UI already there.
        controller = GameObject::Create("CameraController")->AddComponent<CameraController>();
        Frames(1);
    }
    VirtualCamera* Camera(const char* name, Vector3 at) {
        auto* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        return go->AddComponent<VirtualCamera>();
    }
    std::pair<int, int> Priorities() const { return {overview->priority(), digger->priority()}; }

    VirtualCamera* overview = nullptr;
    VirtualCamera* digger = nullptr;
    ImpulseSource* impulse = nullptr;
    Corvane::Games::Managers::UIManager* ui = nullptr;
    CameraController* controller = nullptr;
};

TEST_F(Cameras, OverviewIsLiveBeforeTheStartTap) {
    EXPECT_EQ(controller->startCamera(), overview);
    EXPECT_EQ(controller->diggerCamera(), digger);
    // The live camera holds 13 and the waiting one 10; a switch swaps the two values.
    EXPECT_EQ(Priorities(), std::make_pair(13, 10));
    EXPECT_TRUE(overview->IsLive());
}

TEST_F(Cameras, StartTapSwitchesToTheDiggerView) {
    ui->startButton()->Press();
    EXPECT_EQ(Priorities(), std::make_pair(10, 13));
    Frames(1);
    EXPECT_TRUE(digger->IsLive());
}

TEST_F(Cameras, SwitchesAreIdempotent) {
    controller->SetActiveGameEndCamera();
    EXPECT_EQ(Priorities(), std::make_pair(13, 10));  // the end camera is the start camera
    controller->SetActiveGameEndCamera();
    EXPECT_EQ(Priorities(), std::make_pair(13, 10));
    controller->SetActiveGameCamera();
    controller->SetActiveGameCamera();
    EXPECT_EQ(Priorities(), std::make_pair(10, 13));
}

TEST_F(Cameras, ImpulseShakesTheViewDownwards) {
    controller->GenerateImpulse();
    auto& system = world.GetSystem<VirtualCameraSystem>();
    EXPECT_EQ(system.activeImpulseCount(), 1);
    // Starting at zero means that only a downward offset can lower it. The shake is followed for
    // 10 x 0.02 = 0.2 s and must stay off the x axis throughout.
    float lowest = 0;
    for (int i = 0; i < 10; ++i) {
        Frames(1, 0.02f);
        lowest = std::min(lowest, system.shakeOffset().y);
        EXPECT_FLOAT_EQ(system.shakeOffset().x, 0.0f);
    }
    EXPECT_LT(lowest, -0.01f);
}

TEST_F(Cameras, MissingCamerasAreReportedNotFatal) {
    Destroy(overview->gameObject());
    Destroy(digger->gameObject());
    // Lets the destroyed cameras go before the second controller searches for them.
    Frames(1);
    auto* lonely = GameObject::Create("Lonely")->AddComponent<CameraController>();
    Frames(1);
    EXPECT_TRUE(log.Contains("no active object \"GameStartCamera\""));
    // With neither camera found, these calls must simply return; reaching the end of the test is
    // the check.
    lonely->SetActiveGameCamera();
    lonely->SetActiveGameEndCamera();
    lonely->GenerateImpulse();
}

}  // namespace
