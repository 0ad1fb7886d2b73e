#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/data/Reflect.h"

class ChestManager;
class UIDiggerInputController;
namespace eng {
class Button;
}

/// Glue of the free-dig yard: shows the on-screen pads and their stick models
/// with the start tap (at once in a scene without a HUD), offers the chest
/// when the last hole is filled, binds the prompt's take and leave buttons to
/// the chest and puts the holes' bars away once a chest is out.
class YardFlow : public eng::Behaviour {
    ENG_REFLECTED(YardFlow);

public:
    eng::Ref<UIDiggerInputController> controller;
    eng::Ref<ChestManager> chest;
    eng::Ref<eng::Button> takeButton;
    eng::Ref<eng::Button> leaveButton;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ShowSticks();
    void SetStickModelsShown(bool shown);
    void HideHoleBars();
    void OfferChest();
    eng::Sequence OfferChestOnceTheViewSettles();
    static constexpr float kLongestViewTurn = 5.0f;  // seconds
    void TakeChest();
    void LeaveChest();
    eng::Sequence BackToDigging(float seconds);
    // Seconds before the pads return: the chest opens and the coin shows; a left chest just goes.
    static constexpr float kBackToDiggingAfterTake = 2.0f;
    static constexpr float kBackToDiggingAfterLeave = 0.5f;

    bool sticksShown = false;
    bool waitForStart = false;
    bool holeBarsHidden = false;
};
