#pragma once
#include <string>

#include "engine/camera/CameraBlend.h"
#include "engine/core/Component.h"
#include "engine/data/Reflect.h"

namespace eng {

/// A blend for one pair of cameras, named by their scene objects ("*" for
/// any camera). Lives beside the CameraBrain it refines.
class CameraBlendOverride : public Component {
    ENG_REFLECTED(CameraBlendOverride);

public:
    /// Matches any camera in `from` or `to`.
    static constexpr const char* kAnyCamera = "*";

    std::string from;
    std::string to;
    CameraBlendStyle style = CameraBlendStyle::EaseInOut;
    float time = 2.0f;  ///< seconds; 0 cuts

    CameraBlend blend() const { return {style, time}; }
};

}  // namespace eng
