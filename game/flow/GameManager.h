#pragma once
#include <memory>
#include <vector>

#include "engine/core/Sequence.h"
#include "engine/data/Reflect.h"
#include "game/core/Singleton.h"

namespace eng {
class AsyncOperation;
}

namespace Corvane::Games::Managers {

/// Decides which level scene is played and from which stage, keeps the
/// progress in the preferences and loads the scene in the background. Lives
/// in the boot scene and survives every scene change.
class GameManager : public Singleton<GameManager> {
    ENG_REFLECTED(GameManager);

public:
    /// Stages in every level scene; the progress arithmetic relies on it.
    static constexpr int kStagesPerZone = 5;
    /// Shortest time the boot screen stays up, counted from the start of the first load.
    static constexpr float kBootScreenSeconds = 2.0f;

    /// Build indices of the level scenes in the order the zones play them.
    std::vector<int> SceneSet{4, 1, 2, 5, 3, 6};

    /// Works out the zone's scene and the stage to resume at, stores them and
    /// starts loading that scene.
    void LoadCurrentLevelScene();
    /// The store-review hook: tests for "Rated" and logs; asks for nothing.
    static void RequestStoreReviewPrompt();

    /// Progress of the scene load in flight, 0 to 1 (0 when none).
    float loadProgress() const;
    /// True while a scene load started here has not finished.
    bool isLoading() const;

    void Awake() override;

private:
    int ZoneScene(int zone) const;
    eng::Sequence StartLoadSceneProcess(int sceneIndex);

    std::shared_ptr<eng::AsyncOperation> _asyncOperation;
    bool loading_ = false;
};

}  // namespace Corvane::Games::Managers
