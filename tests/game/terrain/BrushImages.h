#pragma once
#include <memory>

#include "engine/render/Texture2D.h"

namespace test {

/// Crater and brush images made in code.
struct BrushImages {
    /// A `w` × `h` crater image with full alpha, or alpha from `alpha(x, y)`.
    template <class F>
    static std::shared_ptr<eng::Texture2D> Image(int w, int h, F alpha) {
        auto t = std::make_shared<eng::Texture2D>(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) t->SetPixel(x, y, eng::Color(1, 1, 1, alpha(x, y)));
        t->Apply();
        return t;
    }
    static std::shared_ptr<eng::Texture2D> SolidImage(int w, int h) {
        return Image(w, h, [](int, int) { return 1.0f; });
    }
};

}  // namespace test
