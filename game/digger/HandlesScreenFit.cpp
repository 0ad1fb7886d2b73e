/*
 * Pulls consoles towards the centre on narrow screens, scaling distances recorded in Start by the
 * current aspect.
 */
#include "game/digger/HandlesScreenFit.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Screen.h"

ENG_COMPONENT(HandlesScreenFit) {
    field("consoles", &HandlesScreenFit::consoles);
    field("referenceAspect", &HandlesScreenFit::referenceAspect);
}

void HandlesScreenFit::Start() {
    baseDistance.clear();
    // An empty entry still gets a 0, which keeps both lists aligned by index.
    for (auto& c : consoles) baseDistance.push_back(c ? std::fabs(c->localPosition().x) : 0.0f);
}

float HandlesScreenFit::SpreadFor(float aspect) const {
    // The negated form also catches NaN.
    if (!(aspect > 0.0f) || !(referenceAspect > 0.0f)) return 1.0f;
    // At 4:3 against 16:9 this gives 0.75; wider screens stay at 1.
    return std::min(1.0f, aspect / referenceAspect);
}

void HandlesScreenFit::LateUpdate() {
    int w = eng::Screen::width(), h = eng::Screen::height();
    float spread = h > 0 ? SpreadFor(static_cast<float>(w) / static_cast<float>(h)) : 1.0f;
    for (size_t i = 0; i < consoles.size() && i < baseDistance.size(); ++i) {
        eng::Transform* c = consoles[i].get();
        if (!c) continue;
        eng::Vector3 p = c->localPosition();
        // Scaling the recorded distance, not the current x, keeps the shrink from compounding
        // every frame.
        float x = std::copysign(baseDistance[i] * spread, p.x);
        if (x != p.x) c->SetLocalPosition({x, p.y, p.z});
    }
}
