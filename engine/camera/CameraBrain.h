#pragma once
#include <string>
#include <vector>

#include "engine/camera/CameraBlend.h"
#include "engine/core/Component.h"

namespace eng {

/// Blend settings of the main camera; put it on the object tagged
/// "MainCamera". Without one, every change of live camera uses the default
/// blend (ease in-out over 2 s).
class CameraBrain : public Behaviour {
public:
    /// A blend for one pair of cameras, named by their scene objects; "*" matches any camera.
    struct BlendOverride {
        std::string from;
        std::string to;
        CameraBlend blend;
    };

    CameraBlend defaultBlend;
    std::vector<BlendOverride> customBlends;

    /// The blend used from camera `from` to camera `to`: an exact pair first,
    /// then "from to any", then "any to to", then the default.
    const CameraBlend& BlendFor(const std::string& from, const std::string& to) const;
};

}  // namespace eng
