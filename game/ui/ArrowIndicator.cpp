/*
 * Chooses each frame which of two arrows to show for a target outside the view. SetIndicators only
 * stores the target; the arrows also need IsActive, which the caller sets. Update compares the
 * camera's forward direction with the direction to the target.
 */
#include "game/ui/ArrowIndicator.h"

#include "engine/core/GameObject.h"

ENG_COMPONENT(ArrowIndicator) {
    field("rightArrow", &ArrowIndicator::rightArrow);
    field("leftArrow", &ArrowIndicator::leftArrow);
}

namespace {
// About 25.8 degrees off the view axis.
constexpr float kInViewDot = 0.9f;
}  // namespace

void ArrowIndicator::Awake() {
    Show(rightArrow, false);
    Show(leftArrow, false);
    mainCam = eng::Camera::main();
}

void ArrowIndicator::Show(const eng::Ref<eng::Transform>& arrow, bool visible) {
    if (arrow) arrow->gameObject()->SetActive(visible);
}

void ArrowIndicator::SetIndicators(eng::MeshRenderer* targetMeshRenderer) { targetArrowRenderer = targetMeshRenderer; }

// Hides the arrows itself, because Update returns early without a target and would leave them as
// they were.
void ArrowIndicator::RealeseIndicators() {
    targetArrowRenderer.Reset();
    Show(rightArrow, false);
    Show(leftArrow, false);
    IsActive = false;
}

void ArrowIndicator::Update() {
    eng::MeshRenderer* target = targetArrowRenderer.get();
    if (!target) return;
    if (!mainCam) mainCam = eng::Camera::main();
    eng::Camera* cam = mainCam.get();
    if (!cam) return;
    eng::Vector3 targetPos = target->transform()->position();
    eng::Vector3 f = cam->transform()->forward();
    eng::Vector3 d = (targetPos - cam->transform()->position()).normalized();
    // Both vectors have length 1, so the dot product is the cosine of the angle: 20 degrees gives
    // 0.94 and no arrow, 30 degrees gives 0.87 and an arrow.
    if (eng::Vector3::Dot(f, d) < kInViewDot && IsActive && rightArrow && leftArrow) {
        // Equal distances show the left arrow.
        bool rightNearer = eng::Vector3::Distance(targetPos, rightArrow->position()) <
                           eng::Vector3::Distance(targetPos, leftArrow->position());
        Show(rightArrow, rightNearer);
        Show(leftArrow, !rightNearer);
    } else {
        Show(rightArrow, false);
        Show(leftArrow, false);
    }
}
