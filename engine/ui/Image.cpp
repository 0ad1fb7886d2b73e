/*
 * Draws a plain or textured rectangle, cut down horizontally when the type is Filled. VisiblePart
 * does the cutting for both visibleRect and Draw. Draw then maps the part to the screen and picks
 * the matching slice of the texture, which it loads when first needed.
 */
#include "engine/ui/Image.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIPainter.h"

ENG_ENUM(eng::ImageType) {
    value("Simple", eng::ImageType::Simple);
    value("Filled", eng::ImageType::Filled);
}

ENG_ENUM(eng::FillOrigin) {
    value("Left", eng::FillOrigin::Left);
    value("Right", eng::FillOrigin::Right);
}

ENG_COMPONENT(eng::Image) {
    base<eng::Graphic>();
    field("sprite", &eng::Image::sprite);
    field("type", &eng::Image::type);
    field("fillOrigin", &eng::Image::fillOrigin);
    field("fillAmount", &eng::Image::fillAmount_);
}

namespace eng {

void Image::SetFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : Mathf::Clamp01(amount); }

Rect Image::visibleRect() const {
    RectTransform* rt = rectTransform();
    return rt ? VisiblePart(rt->canvasRect()) : Rect{};
}

Rect Image::VisiblePart(const Rect& r) const {
    if (type != ImageType::Filled) return r;
    float amount = Mathf::Clamp01(fillAmount_);  // loaded data may hold anything
    float w = r.width * amount;
    // With x 10, width 200 and amount 0.25, w is 50: a left fill covers 10 to 60, a right fill 160
    // to 210.
    return fillOrigin == FillOrigin::Left ? Rect{r.x, r.y, w, r.height} : Rect{r.x + r.width - w, r.y, w, r.height};
}

}  // namespace eng

namespace eng {

void Image::Draw(UIPainter& painter, const Rect& canvasRect) const {
    Rect part = VisiblePart(canvasRect);
    Rect screen;
    if (color.a <= 0 || part.width <= 0 || part.height <= 0 || !painter.ToScreen(part, screen)) return;
    ScreenRect where{screen.x, screen.y, screen.width, screen.height};
    if (sprite.empty()) {
        painter.out().DrawRect(where, color);
        return;
    }
    // Comparing names lets code change sprite at any time; the next draw loads the new picture.
    if (!texture_ || textureName_ != sprite) {
        texture_ = Texture2D::Load(sprite);  // a missing picture is logged and drawn as a placeholder
        textureName_ = sprite;
    }
    // A filled image shows the same share of its picture.
    float u0 = canvasRect.width > 0 ? (part.x - canvasRect.x) / canvasRect.width : 0;
    // For that right fill u0 is 0.75 and u1 is 1, so the picture is cropped rather than squeezed.
    float u1 = canvasRect.width > 0 ? (part.x + part.width - canvasRect.x) / canvasRect.width : 1;
    painter.out().DrawTexture(where, texture_, color, {u0, 0, u1 - u0, 1});
}

}  // namespace eng
