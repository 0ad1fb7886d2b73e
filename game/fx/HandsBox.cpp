/*
 * Turns the first child in answer to the StageManager's two events, which Start subscribes to and
 * OnDestroy drops. With no StageManager at Start, the box never moves.
 */
#include "game/fx/HandsBox.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "game/flow/StageManager.h"

namespace {
constexpr float kCloseSeconds = 4.0f;
constexpr float kOpenSeconds = 2.0f;
}  // namespace

void HandsBox::Start() {
    StageManager* stages = StageManager::Instance();
    if (!stages) return;
    startToken = stages->OnStageStart.Add([this] { Close(); });
    endToken = stages->OnStageEnd.Add([this] { Open(); });
}

void HandsBox::OnDestroy() {
    StageManager* stages = StageManager::Instance();
    if (!stages) return;
    // The handlers capture this, so they must be gone before the box is; a token still at zero
    // means Start never subscribed.
    if (startToken) stages->OnStageStart.RemoveToken(startToken);
    if (endToken) stages->OnStageEnd.RemoveToken(endToken);
}

void HandsBox::Close() {
    if (transform()->childCount() == 0) return;
    eng::Tween::LocalRotate(transform()->GetChild(0), {0, 0, 0}, kCloseSeconds, eng::RotateMode::Shortest)
        .SetEase(eng::Ease::InQuart);
}

void HandsBox::Open() {
    // The child is looked up on each event, so a box without one does nothing.
    if (transform()->childCount() == 0) return;
    eng::Tween::LocalRotate(transform()->GetChild(0), {90, 0, 0}, kOpenSeconds, eng::RotateMode::Shortest);
}

ENG_COMPONENT(HandsBox) {}
