#include "engine/camera/CameraBrain.h"

namespace eng {

namespace {
constexpr const char* kAny = "*";
}

const CameraBlend& CameraBrain::BlendFor(const std::string& from, const std::string& to) const {
    auto find = [&](const std::string& f, const std::string& t) -> const CameraBlend* {
        for (const auto& o : customBlends)
            if (o.from == f && o.to == t) return &o.blend;
        return nullptr;
    };
    if (auto* b = find(from, to)) return *b;
    if (auto* b = find(from, kAny)) return *b;
    if (auto* b = find(kAny, to)) return *b;
    return defaultBlend;
}

}  // namespace eng
