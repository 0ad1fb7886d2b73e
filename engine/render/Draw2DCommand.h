#pragma once
#include <memory>

#include "engine/core/Color.h"
#include "engine/render/ScreenRect.h"
#include "engine/render/Texture2D.h"

namespace eng {

/// One screen-space quad queued on a Canvas2D.
struct Draw2DCommand {
    ScreenRect rect;                      ///< where, in pixels
    ScreenRect uv{0, 0, 1, 1};            ///< which part of the texture (0..1, v up)
    Color color = Color::white();         ///< multiplies the texture
    std::shared_ptr<Texture2D> texture;   ///< null: a flat colour
    bool clipped = false;                 ///< draw only inside `clip`
    ScreenRect clip;
    bool textMask = false;                ///< texture alpha is coverage (font atlas)
};

}  // namespace eng
