/*
 * Chooses the blend for a change of camera by comparing object names with the overrides beside the
 * brain, and registers the fields and style names of both components for reflection.
 */
#include "engine/camera/CameraBrain.h"

#include "engine/camera/CameraBlendOverride.h"
#include "engine/core/GameObject.h"

ENG_ENUM(eng::CameraBlendStyle) {
    value("Cut", eng::CameraBlendStyle::Cut);
    value("EaseInOut", eng::CameraBlendStyle::EaseInOut);
    value("EaseIn", eng::CameraBlendStyle::EaseIn);
    value("EaseOut", eng::CameraBlendStyle::EaseOut);
    value("Linear", eng::CameraBlendStyle::Linear);
}

ENG_COMPONENT(eng::CameraBrain) {
    field("defaultBlendStyle", &eng::CameraBrain::defaultBlendStyle);
    field("defaultBlendTime", &eng::CameraBrain::defaultBlendTime);
}

ENG_COMPONENT(eng::CameraBlendOverride) {
    field("from", &eng::CameraBlendOverride::from);
    field("to", &eng::CameraBlendOverride::to);
    field("style", &eng::CameraBlendOverride::style);
    field("time", &eng::CameraBlendOverride::time);
}

namespace eng {

CameraBlend CameraBrain::BlendFor(const std::string& from, const std::string& to) const {
    auto overrides = GetComponents<CameraBlendOverride>();
    // Compares plain text, so "*" matches only an override that literally holds "*". Of several
    // equal pairs the first in the list wins.
    auto find = [&](const std::string& f, const std::string& t) -> const CameraBlendOverride* {
        for (const auto* o : overrides)
            if (o->from == f && o->to == t) return o;
        return nullptr;
    };
    const std::string any = CameraBlendOverride::kAnyCamera;
    // The order decides overlaps: for A to B, with overrides "A to *" and "* to B", the first is
    // used. An override of "* to *" is found only if a camera is itself named "*".
    if (auto* o = find(from, to)) return o->blend();
    if (auto* o = find(from, any)) return o->blend();
    if (auto* o = find(any, to)) return o->blend();
    return defaultBlend();
}

}  // namespace eng
