#pragma once
#include <functional>
#include <map>
#include <unordered_map>
#include <vector>

#include "engine/core/Ray.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/core/WorldSystem.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"

namespace eng {

class Canvas;
class Component;
class GameObject;
class Graphic;

/// Routes the frame's pointer presses to the widgets under them, right after
/// the input is applied and before any component's Update: down, up and click
/// to the first handler above the topmost widget hit, drags once the pointer
/// has moved `dragThreshold` pixels, enter and exit as the pointer crosses
/// widgets. Knows whether a press was taken by a widget, so game code can
/// leave world presses under the UI alone.
///
/// Canvases are drawn (and hit) in ascending sortingOrder, equal orders in the
/// order they were enabled; inside a canvas later objects in the hierarchy
/// (depth first) lie on top of earlier ones.
class UISystem final : public WorldSystem {
public:
    UISystem();

    /// Routes presses right after the input (-1000); draws before the renderer (1000).
    int order() const override { return -900; }
    void BeginFrame() override;
    /// Queues every shown canvas's widgets on the renderer's 2-D layer.
    void Render() override;
    void Shutdown() override;

    /// The current world's UI system, null when it has none (no canvas was ever enabled).
    static UISystem* Find();

    /// Canvas bookkeeping (Canvas calls these when enabled and disabled).
    void AddCanvas(Canvas* canvas);
    void RemoveCanvas(Canvas* canvas);
    /// Widget bookkeeping, so that laying out a tree needs no type tests:
    /// rectangles while they exist, graphics while enabled.
    void AddRect(RectTransform* rect);
    void RemoveRect(RectTransform* rect);
    void AddGraphic(Graphic* graphic);
    void RemoveGraphic(Graphic* graphic);
    /// Enabled canvases, first drawn first.
    std::vector<Canvas*> canvasesInDrawOrder() const;
    /// An enabled widget with its rectangle in canvas units.
    struct PlacedGraphic {
        Graphic* graphic;
        Rect rect;
    };
    /// Enabled widgets of a canvas, first drawn first (nested canvases are
    /// separate), laid out in one walk down the tree.
    void Place(const Canvas* canvas, std::vector<PlacedGraphic>& out) const;
    std::vector<Graphic*> GraphicsOf(const Canvas* canvas) const;

    /// Widgets that take presses under a screen point, topmost first.
    std::vector<Graphic*> RaycastAll(Vector2 screenPoint) const;
    /// The topmost widget that takes presses under a screen point, or null.
    Graphic* Raycast(Vector2 screenPoint) const;
    bool IsScreenPointOverUI(Vector2 screenPoint) const { return Raycast(screenPoint) != nullptr; }
    /// Whether the pointer with this id (-1 the mouse) is over a widget now.
    bool IsPointerOverUI(int pointerId) const;
    /// Whether the current (or just released) press of this pointer began over a widget.
    bool PressStartedOverUI(int pointerId) const;
    /// The same for the pointer of Input::GetMouseButton(0) (mouse or first finger).
    bool PointerPressStartedOverUI() const;

    /// Pixels a press must move before it counts as a drag.
    float dragThreshold = 10.0f;

    /// Camera maps for world-space canvases (the main camera's unless set); without a
    /// camera those canvases are neither hit nor drawn.
    using WorldToScreenFn = std::function<bool(Vector3 world, Vector2& screen)>;
    using ScreenRayFn = std::function<bool(Vector2 screen, Ray& ray)>;
    void SetCamera(WorldToScreenFn worldToScreen, ScreenRayFn screenRay);
    bool WorldToScreen(Vector3 world, Vector2& screen) const;
    bool ScreenRay(Vector2 screen, Ray& ray) const;

private:
    struct PointerState {
        Ref<GameObject> hovered;
        Ref<GameObject> pressed;  // widget hit by the press
        Ref<Component> downTarget, upTarget, clickTarget, dragTarget;
        Vector2 pressPosition, position;
        bool down = false, dragging = false, pressOverUI = false, overUI = false;
    };

    void Press(int id, PointerState& s, Vector2 at);
    void Move(int id, PointerState& s, Vector2 at, Vector2 delta);
    void Release(int id, PointerState& s, Vector2 at);
    void Hover(int id, PointerState& s, GameObject* over);
    PointerEventData Data(int id, const PointerState& s, Vector2 delta) const;
    GameObject* TopObject(Vector2 screenPoint) const;
    static Component* FindHandler(GameObject* from, EventTriggerType type);
    static void Send(Component* target, EventTriggerType type, const PointerEventData& data);

    struct CanvasEntry {
        Canvas* canvas;
        uint64_t serial;
    };
    void PlaceBelow(GameObject* go, const Canvas* canvas, const Rect& rect, const RectTransform::Placement& map,
                    std::vector<PlacedGraphic>& out) const;

    struct Node {
        RectTransform* rect = nullptr;
        Canvas* canvas = nullptr;
        std::vector<Graphic*> graphics;
        bool empty() const { return !rect && !canvas && graphics.empty(); }
    };
    void Forget(const GameObject* go);

    std::vector<CanvasEntry> canvases_;
    std::unordered_map<const GameObject*, Node> nodes_;
    mutable std::vector<PlacedGraphic> scratch_;
    uint64_t nextSerial_ = 1;
    std::map<int, PointerState> pointers_;
    WorldToScreenFn worldToScreen_;
    ScreenRayFn screenRay_;
};

}  // namespace eng
