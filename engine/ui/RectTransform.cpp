/*
 * Computes where a widget lies by working down from its canvas. Layout asks ParentSpace for the
 * enclosing rectangle and map, which calls Layout on the nearest ancestor rectangle, and so on
 * until a Canvas ends the recursion. LayoutIn does the arithmetic for one level. Nothing is
 * cached, so each query walks the ancestors again and sees current field values.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UISystem.h"

ENG_COMPONENT(eng::RectTransform) {
    field("anchorMin", &eng::RectTransform::anchorMin);
    field("anchorMax", &eng::RectTransform::anchorMax);
    field("pivot", &eng::RectTransform::pivot);
    field("anchoredPosition", &eng::RectTransform::anchoredPosition);
    field("sizeDelta", &eng::RectTransform::sizeDelta);
}

namespace eng {
namespace {

Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

/// The rectangle children of `go` lay out in, and its map to canvas units.
void ParentSpace(const GameObject* go, Rect& rect, RectTransform::Placement& map) {
    // Ancestors with neither a Canvas nor a RectTransform are passed over, and their scale does
    // not count.
    for (Transform* t = go->transform()->parent(); t; t = t->parent()) {
        GameObject* p = t->gameObject();
        if (auto* c = p->GetComponent<Canvas>()) {
            rect = c->rect();
            map = {};
            return;
        }
        if (auto* rt = p->GetComponent<RectTransform>()) {
            Rect local;
            rt->Layout(local, map);
            rect = local;
            return;
        }
    }
    // Without such an ancestor the anchors all fall on the origin and only anchoredPosition and
    // sizeDelta matter.
    rect = {};
    map = {};
}

}  // namespace

void RectTransform::Awake() { World::Current().GetSystem<UISystem>().AddRect(this); }

void RectTransform::OnDestroy() {
    if (UISystem* ui = UISystem::Find()) ui->RemoveRect(this);
}

void RectTransform::Layout(Rect& local, Placement& toCanvas) const {
    GameObject* go = gameObject();
    if (auto* c = go->GetComponent<Canvas>()) {
        local = c->rect();
        toCanvas = {};
        return;
    }
    Rect parent;
    Placement parentMap;
    ParentSpace(go, parent, parentMap);
    LayoutIn(parent, parentMap, local, toCanvas);
}

void RectTransform::LayoutIn(const Rect& parent, const Placement& parentMap, Rect& local, Placement& toCanvas) const {
    Vector2 lo = parent.min() + Mul(anchorMin, parent.size());
    Vector2 hi = parent.min() + Mul(anchorMax, parent.size());
    // In a parent 800 wide at 0, anchors 0 and 1 with sizeDelta -20 give width 780; a centred
    // pivot lands at 400, so x is 10.
    Vector2 sz = (hi - lo) + sizeDelta;
    Vector2 pivotAt = lo + Mul(hi - lo, pivot) + anchoredPosition;
    local = {pivotAt.x - sz.x * pivot.x, pivotAt.y - sz.y * pivot.y, sz.x, sz.y};
    Vector3 s3 = transform()->localScale();
    Vector2 s{s3.x, s3.y};
    // Scaling about the pivot: p -> pivot + s (p - pivot), then into the parent's map.
    toCanvas.scale = Mul(parentMap.scale, s);
    // The pivot stays put under scaling: at 400 with scale 2 the offset is -400, and -400 + 2 ×
    // 400 is 400 again.
    toCanvas.offset = parentMap.Apply(pivotAt - Mul(s, pivotAt));
}

Rect RectTransform::canvasRect() const {
    Rect local;
    Placement map;
    Layout(local, map);
    // A negative scale swaps the corners, and FromCorners puts them back in order.
    return Rect::FromCorners(map.Apply(local.min()), map.Apply(local.max()));
}

Vector2 RectTransform::size() const {
    Rect local;
    Placement map;
    Layout(local, map);
    return local.size();
}

// With a span of 800, sizeDelta -20 and 500 wanted, the change is 500 - 780, giving -300 and so a
// size of 500.
void RectTransform::SetSize(Vector2 wanted) { sizeDelta += wanted - size(); }

Canvas* RectTransform::canvas() const { return gameObject()->GetComponentInParent<Canvas>(true); }

Rect RectTransform::screenRect() const {
    Rect r = canvasRect();
    Canvas* c = canvas();
    if (!c) return r;
    Vector2 a, b;
    if (!c->CanvasToScreen(r.min(), a) || !c->CanvasToScreen(r.max(), b)) return {};
    return Rect::FromCorners(a, b);
}

bool RectTransform::ScreenCenter(Vector2& out) const {
    Canvas* c = canvas();
    if (!c) return false;
    return c->CanvasToScreen(canvasRect().center(), out);
}

}  // namespace eng
