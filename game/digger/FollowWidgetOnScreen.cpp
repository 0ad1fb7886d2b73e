/*
 * Pins a model to a widget by taking the widget's centre through canvas and screen space into the
 * world at a fixed depth. Placement runs in LateUpdate, after the frame's Update calls have moved
 * things.
 */
#include "game/digger/FollowWidgetOnScreen.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

ENG_COMPONENT(FollowWidgetOnScreen) {
    field("widget", &FollowWidgetOnScreen::widget);
    field("offset", &FollowWidgetOnScreen::offset);
    field("depth", &FollowWidgetOnScreen::depth);
}

// Placed on the first frame too, so the model never shows where the scene file left it.
void FollowWidgetOnScreen::Start() { Place(); }

void FollowWidgetOnScreen::LateUpdate() { Place(); }

bool FollowWidgetOnScreen::Place() {
    eng::RectTransform* rect = widget.get();
    eng::Canvas* canvas = rect ? rect->canvas() : nullptr;
    // A camera above the model in the hierarchy wins; the main camera is the fallback.
    eng::Camera* camera = GetComponentInParent<eng::Camera>();
    if (!camera) camera = eng::Camera::main();
    eng::Vector2 screen;
    if (!canvas || !camera || !canvas->CanvasToScreen(rect->canvasRect().center() + offset, screen)) return false;
    transform()->SetPosition(camera->ScreenToWorldPoint({screen.x, screen.y, depth}));
    return true;
}
