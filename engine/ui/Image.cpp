#include "engine/ui/Image.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/ui/RectTransform.h"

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
    if (!rt) return {};
    Rect r = rt->canvasRect();
    if (type != ImageType::Filled) return r;
    float amount = Mathf::Clamp01(fillAmount_);  // loaded data may hold anything
    float w = r.width * amount;
    return fillOrigin == FillOrigin::Left ? Rect{r.x, r.y, w, r.height} : Rect{r.x + r.width - w, r.y, w, r.height};
}

}  // namespace eng
