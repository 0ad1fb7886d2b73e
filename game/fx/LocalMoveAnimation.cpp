#include "game/fx/LocalMoveAnimation.h"

#include <sstream>

#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

ENG_COMPONENT(LocalMoveAnimation) {
    field("animationCurve", &LocalMoveAnimation::animationCurve);
    field("duration", &LocalMoveAnimation::duration);
    field("localTranslateAmount", &LocalMoveAnimation::localTranslateAmount);
}

void LocalMoveAnimation::Awake() {
    // Objects of one name made in the same frame share a tag, and so stop together.
    std::ostringstream id;
    id << name() << eng::Time::time();
    ID_ = id.str();
    firstTimeEnable = true;
}

void LocalMoveAnimation::OnEnable() {
    eng::Transform* t = transform();
    if (firstTimeEnable)
        defaultPosition = t->localPosition();
    else
        t->SetLocalPosition(defaultPosition);
    eng::Vector3 from = t->localPosition();
    eng::Vector3 to = from + localTranslateAmount;
    eng::Ref<eng::Transform> moved = t;
    eng::AnimationCurve curve = animationCurve;
    // A float tween with the curve applied here: the tween library's eases are fixed functions.
    eng::Tween::Float(
        0.0f, 1.0f, duration,
        [moved, from, to, curve](float k) {
            if (moved) moved->SetLocalPosition(from + (to - from) * curve.Evaluate(k));
        },
        t)
        .SetEase(eng::Ease::Linear)
        .SetLoops(-1, eng::LoopType::Yoyo)
        .SetId(ID_);
    firstTimeEnable = false;
}

void LocalMoveAnimation::OnDisable() { eng::Tween::KillById(ID_, false); }
