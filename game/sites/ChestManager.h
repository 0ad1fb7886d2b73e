#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "engine/data/Template.h"
#include "game/core/Singleton.h"

namespace eng {
class Animator;
class GameObject;
class Transform;
}  // namespace eng

/// Offers a reward chest: it jumps from a spot in the world to a place
/// floating in front of the camera, turns to face it, and a prompt lets the
/// player take it (it opens and leaves a coin) or leave it. The operations are
/// for on-screen buttons; a key (space unless the scene names another)
/// spawns one for keyboard testing.
class ChestManager : public Singleton<ChestManager> {
    ENG_REFLECTED(ChestManager);

public:
    static constexpr float kFlightSeconds = 1.0f;
    static constexpr float kOpenSeconds = 0.75f;

    eng::Ref<eng::Transform> chestStartTransform;
    eng::Ref<eng::Transform> chestEndTransform;
    eng::Ref<eng::GameObject> chestPromptCanvas;
    eng::Template chestModelTemplate;
    eng::Template chestCoinTemplate;
    /// The testing key; a scene whose desktop controls use space names another, empty for none.
    std::string spawnKey = "space";

    void Start() override;
    void Update() override;

    void SpawnChest();
    void Take();
    void Dump();
    void ChestPromptCanvasSetActive(bool isActive);
    void SetChestStartTransform(eng::Transform* targetTransform);

    eng::GameObject* LastChest() const { return lastChest.get(); }
    eng::GameObject* LastCoin() const { return lastCoin.get(); }

private:
    eng::Sequence SpawnSequence();
    eng::Sequence TakeSequence();
    eng::Sequence DumpSequence();
    void PlaceEndInFrontOfCamera();

    eng::Ref<eng::GameObject> lastChest;
    eng::Ref<eng::Animator> lastChestAnimator;
    eng::Ref<eng::GameObject> lastCoin;
};
