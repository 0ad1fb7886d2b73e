#pragma once
#include "engine/camera/ImpulseSource.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "game/core/Singleton.h"

/// Switches the level scene between the overview ("GameStartCamera") and
/// the view behind the digger ("DiggerCamera") by priority, and shakes the
/// digger view. The camera system blends between the two.
class CameraController : public Singleton<CameraController> {
    ENG_REFLECTED(CameraController);

public:
    static constexpr int kShownPriority = 13;
    static constexpr int kHiddenPriority = 10;

    /// Shows the overview (stage ends, tool changes).
    void SetActiveGameEndCamera();
    /// Shows the digger view (while the player works).
    void SetActiveGameCamera();
    /// One camera shake straight down.
    void GenerateImpulse();

    eng::VirtualCamera* startCamera() const { return gameStartCamera.get(); }
    eng::VirtualCamera* diggerCamera() const { return gameFpsCamera.get(); }

    void Start() override;
    void OnDestroy() override;

private:
    static void SetPriority(const eng::Ref<eng::VirtualCamera>& camera, int priority);

    eng::Ref<eng::VirtualCamera> gameEndCamera;
    eng::Ref<eng::VirtualCamera> gameStartCamera;
    eng::Ref<eng::VirtualCamera> gameFpsCamera;
    eng::Ref<eng::ImpulseSource> impulseSource;
    bool subscribed_ = false;
};
