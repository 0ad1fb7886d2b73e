/*
 * Keeps a registry of the canvases, rectangles and graphics on each game object and uses it to
 * draw, to hit test and to route pointers. Place flattens one canvas's tree into a list in draw
 * order; Render reads that list forwards and the raycasts read it backwards, so what is drawn last
 * is hit first. BeginFrame turns the input system's fingers into Press, Move and Release on one
 * PointerState per pointer id, where the targets chosen at the press stay fixed until the release.
 * Render and both raycasts fill the shared scratch_ list, so a graphic's Draw or Raycast must not
 * start another of them.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IPointerHandler.h"
#include "engine/ui/UIPainter.h"

namespace eng {

UISystem::UISystem() {
    World::Current().GetSystem<InputSystem>().SetOverUiQuery([this](Vector2 p) { return IsScreenPointOverUI(p); });
}

// The query set in the constructor captures a raw this, so it has to be taken back before this
// system goes away. The input system may already be missing, hence the null check.
void UISystem::Shutdown() {
    if (InputSystem* in = World::Current().FindSystem<InputSystem>()) in->SetOverUiQuery(nullptr);
    pointers_.clear();
}

UISystem* UISystem::Find() {
    World* w = World::CurrentOrNull();
    return w ? w->FindSystem<UISystem>() : nullptr;
}

// ---------------------------------------------------------------- canvases

void UISystem::AddCanvas(Canvas* canvas) {
    nodes_[canvas->gameObject()].canvas = canvas;
    // Adding a canvas twice keeps its first place in the list. That place matters:
    // canvasesInDrawOrder breaks ties by it.
    for (auto& e : canvases_)
        if (e.canvas == canvas) return;
    canvases_.push_back({canvas, nextSerial_++});
}

void UISystem::RemoveCanvas(Canvas* canvas) {
    std::erase_if(canvases_, [&](const CanvasEntry& e) { return e.canvas == canvas; });
    auto it = nodes_.find(canvas->gameObject());
    // The slot is cleared only if it still holds this canvas, so a late removal cannot wipe out
    // another canvas registered on the same object. RemoveRect follows the same rule.
    if (it != nodes_.end() && it->second.canvas == canvas) it->second.canvas = nullptr;
    Forget(canvas->gameObject());
}

void UISystem::AddRect(RectTransform* rect) { nodes_[rect->gameObject()].rect = rect; }

void UISystem::RemoveRect(RectTransform* rect) {
    auto it = nodes_.find(rect->gameObject());
    if (it != nodes_.end() && it->second.rect == rect) it->second.rect = nullptr;
    Forget(rect->gameObject());
}

void UISystem::AddGraphic(Graphic* graphic) {
    auto& list = nodes_[graphic->gameObject()].graphics;
    // A graphic listed twice would be placed, and so drawn, twice.
    if (std::find(list.begin(), list.end(), graphic) == list.end()) list.push_back(graphic);
}

void UISystem::RemoveGraphic(Graphic* graphic) {
    auto it = nodes_.find(graphic->gameObject());
    if (it != nodes_.end()) std::erase(it->second.graphics, graphic);
    Forget(graphic->gameObject());
}

// Drops a node once its rectangle, canvas and graphics are all gone. The keys are raw pointers, so
// a leftover entry could be matched by a later object at the same address.
void UISystem::Forget(const GameObject* go) {
    auto it = nodes_.find(go);
    if (it != nodes_.end() && it->second.empty()) nodes_.erase(it);
}

std::vector<Canvas*> UISystem::canvasesInDrawOrder() const {
    std::vector<CanvasEntry> sorted = canvases_;
    // The sort must be stable: canvases A, B, C enabled in that order with sorting orders 5, 0, 0
    // come out as B, C, A.
    std::stable_sort(sorted.begin(), sorted.end(), [](const CanvasEntry& a, const CanvasEntry& b) {
        return a.canvas->sortingOrder < b.canvas->sortingOrder;
    });
    std::vector<Canvas*> out;
    for (auto& e : sorted)
        if (e.canvas->isActiveAndEnabled()) out.push_back(e.canvas);
    return out;
}

// Walks depth first, adding an object's graphics before its children's, which puts children on
// top. Each level hands its rectangle and map down to the next; an object without a registered
// rectangle passes on its parent's unchanged.
void UISystem::PlaceBelow(GameObject* go, const Canvas* canvas, const Rect& rect, const RectTransform::Placement& map,
                          std::vector<PlacedGraphic>& out) const {
    Rect own = rect;
    RectTransform::Placement ownMap = map;
    auto it = nodes_.find(go);
    const Node* node = it == nodes_.end() ? nullptr : &it->second;
    // The canvas's own object starts the layout from the canvas rectangle and a default map.
    // Testing this first also keeps the nested-canvas check below from ending the walk at its
    // root.
    if (go == canvas->gameObject()) {
        own = canvas->rect();
        ownMap = {};
    } else if (node) {
        if (node->canvas && node->canvas->isActiveAndEnabled()) return;  // a canvas of its own: drawn and hit separately
        if (node->rect) node->rect->LayoutIn(rect, map, own, ownMap);
    }
    if (node && !node->graphics.empty()) {
        // Both corners go through ownMap to reach canvas units, and all graphics on this object
        // share the resulting rectangle.
        Rect placed = Rect::FromCorners(ownMap.Apply(own.min()), ownMap.Apply(own.max()));
        for (Graphic* g : node->graphics) out.push_back({g, placed});
    }
    for (Transform* child : go->transform()->children())
        if (child->gameObject()->activeInHierarchy()) PlaceBelow(child->gameObject(), canvas, own, ownMap, out);
}

void UISystem::Place(const Canvas* canvas, std::vector<PlacedGraphic>& out) const {
    out.clear();
    // Only the object's active state is tested here, not whether the canvas is enabled; drawing
    // and hit testing get that filter from canvasesInDrawOrder.
    if (canvas->gameObject()->activeInHierarchy()) PlaceBelow(canvas->gameObject(), canvas, canvas->rect(), {}, out);
}

std::vector<Graphic*> UISystem::GraphicsOf(const Canvas* canvas) const {
    std::vector<PlacedGraphic> placed;
    Place(canvas, placed);
    std::vector<Graphic*> out;
    for (auto& p : placed) out.push_back(p.graphic);
    return out;
}

// ---------------------------------------------------------------- hit testing

std::vector<Graphic*> UISystem::RaycastAll(Vector2 screenPoint) const {
    std::vector<Graphic*> hits;
    std::vector<Canvas*> order = canvasesInDrawOrder();
    // Canvases and their graphics are both read backwards, giving topmost first. A canvas that
    // cannot map the screen point is skipped, and a graphic with raycastTarget off lets the point
    // through to whatever lies below.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Vector2 p;
        if (!(*it)->ScreenToCanvas(screenPoint, p)) continue;
        Place(*it, scratch_);
        for (auto g = scratch_.rbegin(); g != scratch_.rend(); ++g)
            if (g->graphic->raycastTarget && g->graphic->Raycast(p, g->rect)) hits.push_back(g->graphic);
    }
    return hits;
}

// Same walk as RaycastAll, but it stops at the first hit, so lower canvases are not laid out at
// all.
Graphic* UISystem::Raycast(Vector2 screenPoint) const {
    std::vector<Canvas*> order = canvasesInDrawOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Vector2 p;
        if (!(*it)->ScreenToCanvas(screenPoint, p)) continue;
        Place(*it, scratch_);
        for (auto g = scratch_.rbegin(); g != scratch_.rend(); ++g)
            if (g->graphic->raycastTarget && g->graphic->Raycast(p, g->rect)) return g->graphic;
    }
    return nullptr;
}

GameObject* UISystem::TopObject(Vector2 screenPoint) const {
    Graphic* g = Raycast(screenPoint);
    return g ? g->gameObject() : nullptr;
}

bool UISystem::IsPointerOverUI(int pointerId) const {
    // Looking up with find rather than the index operator keeps a question about an unknown id
    // from creating a pointer entry; the answer is then false.
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.overUI;
}

bool UISystem::PressStartedOverUI(int pointerId) const {
    auto it = pointers_.find(pointerId);
    // Release leaves pressOverUI as it was, so the answer still holds in the frame of the release.
    // A finger's entry goes in a later BeginFrame that no longer lists it; the mouse keeps its
    // value until its next press.
    return it != pointers_.end() && it->second.pressOverUI;
}

bool UISystem::PointerPressStartedOverUI() const {
    InputSystem* in = World::Current().FindSystem<InputSystem>();
    return in && PressStartedOverUI(in->pointerId());
}

// The two functions are independent: an empty one falls back to the main camera for its own
// direction only.
void UISystem::SetCamera(WorldToScreenFn worldToScreen, ScreenRayFn screenRay) {
    worldToScreen_ = std::move(worldToScreen);
    screenRay_ = std::move(screenRay);
}

bool UISystem::WorldToScreen(Vector3 world, Vector2& screen) const {
    if (worldToScreen_) return worldToScreen_(world, screen);
    Camera* cam = Camera::main();
    if (!cam) return false;
    Vector3 s = cam->WorldToScreenPoint(world);
    screen = {s.x, s.y};
    // A point whose z is not above zero counts as unseen, although screen has already been
    // written, so callers must check the result.
    return s.z > 0;
}

bool UISystem::ScreenRay(Vector2 screen, Ray& ray) const {
    if (screenRay_) return screenRay_(screen, ray);
    Camera* cam = Camera::main();
    if (!cam) return false;
    ray = cam->ScreenPointToRay({screen.x, screen.y, 0});
    return true;
}

void UISystem::Render() {
    World* w = World::CurrentOrNull();
    RenderSystem* rs = w ? w->FindSystem<RenderSystem>() : nullptr;
    if (!rs || !rs->hasBackend()) return;  // headless: layout and presses only
    for (Canvas* canvas : canvasesInDrawOrder()) {
        UIPainter painter(rs->canvas(), *canvas);
        Place(canvas, scratch_);
        for (const PlacedGraphic& p : scratch_) p.graphic->Draw(painter, p.rect);
    }
}

// ---------------------------------------------------------------- routing

Component* UISystem::FindHandler(GameObject* from, EventTriggerType type) {
    // Climbs from the hit object to the nearest one with an enabled component that accepts this
    // event type. The canvas test comes after the component loop, so a handler on the canvas
    // object itself is still found.
    for (Transform* t = from ? from->transform() : nullptr; t; t = t->parent()) {
        GameObject* go = t->gameObject();
        for (auto& c : go->components()) {
            auto* h = dynamic_cast<IPointerHandler*>(c.get());
            if (h && c->isActiveAndEnabled() && h->HandlesPointerEvent(type)) return c.get();
        }
        if (go->GetComponent<Canvas>()) break;  // presses stay inside their canvas
    }
    return nullptr;
}

void UISystem::Send(Component* target, EventTriggerType type, const PointerEventData& data) {
    auto* h = dynamic_cast<IPointerHandler*>(target);
    // The active state is checked again because an earlier handler in the same frame may have
    // disabled the target. A null target also ends here, since the cast yields null.
    if (!h || !target->isActiveAndEnabled()) return;
    // A handler's error must not take the frame down with it.
    try {
        h->OnPointerEvent(type, data);
    } catch (const std::exception& e) {
        Log::Error(std::string(target->typeName()) + " " + EventTriggerTypeName(type) + " failed: " + e.what(), target);
    }
}

PointerEventData UISystem::Data(int id, const PointerState& s, Vector2 delta) const {
    PointerEventData d;
    d.position = s.position;
    d.delta = delta;
    d.pressPosition = s.pressPosition;
    d.pointerId = id;
    d.pointerPress = s.pressed.get();
    d.pointerEnter = s.hovered.get();
    d.dragging = s.dragging;
    return d;
}

void UISystem::BeginFrame() {
    InputSystem& in = World::Current().GetSystem<InputSystem>();
    std::vector<Finger> fingers = in.fingers();  // handlers may queue more input
    // A finger that goes down and up within one frame gets both Press and Release, so a very quick
    // tap still clicks. The frame of the press sends no Move.
    for (const Finger& f : fingers) {
        PointerState& s = pointers_[f.index];
        if (f.down)
            Press(f.index, s, f.screenPosition);
        else if (s.down)
            Move(f.index, s, f.screenPosition, f.screenDelta());
        if (f.up) Release(f.index, s, f.screenPosition);
    }
    // The mouse hovers without a press; fingers only exist while they touch.
    if (!in.pointerIsFinger()) {
        // The mouse is tested again every frame, even when still, so its hover follows widgets
        // that appear or move beneath it.
        PointerState& mouse = pointers_[Finger::kMouse];
        mouse.position = in.mousePosition();
        GameObject* over = TopObject(mouse.position);
        mouse.overUI = over != nullptr;
        Hover(Finger::kMouse, mouse, over);
    }
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        bool alive = it->first == Finger::kMouse || it->second.down ||
                     std::any_of(fingers.begin(), fingers.end(), [&](const Finger& f) { return f.index == it->first; });
        it = alive ? std::next(it) : pointers_.erase(it);
    }
}

void UISystem::Press(int id, PointerState& s, Vector2 at) {
    s.position = s.pressPosition = at;
    GameObject* hit = TopObject(at);
    s.pressOverUI = s.overUI = hit != nullptr;
    s.down = true;
    s.dragging = false;
    Hover(id, s, hit);
    // All targets are looked up from the object hit by the press, so later events go to them
    // wherever the pointer has moved.
    Component* down = FindHandler(hit, EventTriggerType::PointerDown);
    s.clickTarget = FindHandler(hit, EventTriggerType::PointerClick);
    s.upTarget = FindHandler(hit, EventTriggerType::PointerUp);
    Component* drag = FindHandler(hit, EventTriggerType::Drag);
    // A component that handles only BeginDrag can still be the drag target, which is why Move
    // checks for Drag support before sending it.
    s.dragTarget = drag ? drag : FindHandler(hit, EventTriggerType::BeginDrag);
    s.downTarget = down;
    s.pressed = hit;
    // Sent last, so the event data and any query made by the handler already see the finished
    // press state.
    if (down) Send(down, EventTriggerType::PointerDown, Data(id, s, {}));
}

void UISystem::Move(int id, PointerState& s, Vector2 at, Vector2 delta) {
    s.position = at;
    if (delta == Vector2{}) return;
    GameObject* over = TopObject(at);
    s.overUI = over != nullptr;
    if (id != Finger::kMouse) Hover(id, s, over);
    Component* drag = s.dragTarget.get();
    if (!drag) return;
    // Distance is measured from the press point, so slow movement adds up. With a threshold of 10,
    // a press at (100, 100) starts dragging at (106, 108), exactly 10 away, but not at (105, 108),
    // about 9.4 away. Once started, the drag lasts until Release, even if the pointer comes back.
    if (!s.dragging && Vector2::Distance(at, s.pressPosition) >= dragThreshold) {
        s.dragging = true;
        GameObject* dragObject = drag->gameObject();
        if (Component* begin = FindHandler(dragObject, EventTriggerType::BeginDrag))
            Send(begin, EventTriggerType::BeginDrag, Data(id, s, delta));
    }
    // The cast cannot fail, because FindHandler returns only components that implement the
    // interface.
    if (s.dragging && drag->isActiveAndEnabled() && dynamic_cast<IPointerHandler*>(drag)->HandlesPointerEvent(EventTriggerType::Drag))
        Send(drag, EventTriggerType::Drag, Data(id, s, delta));
}

void UISystem::Release(int id, PointerState& s, Vector2 at) {
    s.position = at;
    GameObject* over = TopObject(at);
    s.overUI = over != nullptr;
    // Taken before the state is reset, so up, click and end-drag handlers all still see the
    // pressed object and the dragging flag.
    PointerEventData data = Data(id, s, {});
    if (Component* up = s.upTarget.get()) Send(up, EventTriggerType::PointerUp, data);
    Component* click = s.clickTarget.get();
    // A click needs the same handler under the release as under the press. Pressing a button's
    // label and releasing on its icon still counts; a drag does not cancel the click by itself.
    if (click && FindHandler(over, EventTriggerType::PointerClick) == click) Send(click, EventTriggerType::PointerClick, data);
    if (s.dragging)
        if (Component* drag = s.dragTarget.get())
            if (Component* end = FindHandler(drag->gameObject(), EventTriggerType::EndDrag))
                Send(end, EventTriggerType::EndDrag, data);
    s.down = false;
    s.dragging = false;
    s.downTarget = s.upTarget = s.clickTarget = s.dragTarget = nullptr;
    s.pressed = nullptr;
    // A lifted finger is over nothing, so it leaves its widgets here, while the mouse goes on
    // hovering.
    if (id != Finger::kMouse) {
        Hover(id, s, nullptr);
        s.overUI = false;
    }
}

// Compares the chains from the old and new objects up to their canvases and tells only the objects
// that differ. Moving from a label to an icon in one panel sends exit to the label and enter to
// the icon; the panel hears nothing.
void UISystem::Hover(int id, PointerState& s, GameObject* over) {
    GameObject* old = s.hovered.get();
    if (old == over) return;
    auto chain = [](GameObject* go) {
        std::vector<GameObject*> out;
        for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
            out.push_back(t->gameObject());
            if (t->gameObject()->GetComponent<Canvas>()) break;
        }
        return out;
    };
    std::vector<GameObject*> before = chain(old), after = chain(over);
    auto contains = [](const std::vector<GameObject*>& v, GameObject* g) { return std::find(v.begin(), v.end(), g) != v.end(); };
    auto sendAll = [&](GameObject* go, EventTriggerType type) {
        Ref<GameObject> keep = go;
        // Handlers may change the component list, so the loop goes by index and rereads the size
        // on each pass.
        for (size_t i = 0; keep && i < go->components().size(); ++i) {
            Component* c = go->components()[i].get();
            auto* h = dynamic_cast<IPointerHandler*>(c);
            if (h && c->isActiveAndEnabled() && h->HandlesPointerEvent(type)) Send(c, type, Data(id, s, {}));
        }
    };
    // Set before anything is sent, so even the exit events name the new object as pointerEnter.
    s.hovered = over;
    for (GameObject* go : before)
        if (!contains(after, go)) sendAll(go, EventTriggerType::PointerExit);
    for (GameObject* go : after)
        if (!contains(before, go)) sendAll(go, EventTriggerType::PointerEnter);
}

}  // namespace eng
