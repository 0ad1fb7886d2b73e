/*
 * Both filters check the size, keep the old pixels in a separate copy, work out the new level 0
 * from it, then resize the texture and store the result. The copy has to come first because
 * Reinitialize empties the texture. A refused size is logged and leaves the texture untouched.
 */
#include "engine/render/TextureScale.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace eng {

namespace {
bool CheckSize(const Texture2D& t, int w, int h) {
    if (w >= 1 && h >= 1) return true;
    Log::Error("Texture " + t.name + ": cannot resize to " + std::to_string(w) + "x" + std::to_string(h) + " (each side must be at least 1)");
    return false;
}
}  // namespace

void TextureScale::Point(Texture2D& texture, int newWidth, int newHeight) {
    if (!CheckSize(texture, newWidth, newHeight)) return;
    int ow = texture.width(), oh = texture.height();
    std::vector<Color32> src = texture.GetPixels32();
    std::vector<Color32> dst(static_cast<size_t>(newWidth) * newHeight);
    for (int y = 0; y < newHeight; ++y) {
        // The product is taken in 64 bits so that large sides cannot overflow int. Growing 2 rows
        // to 4 reads source rows 0, 0, 1, 1.
        int sy = std::min(static_cast<int>(static_cast<long long>(y) * oh / newHeight), oh - 1);
        for (int x = 0; x < newWidth; ++x) {
            int sx = std::min(static_cast<int>(static_cast<long long>(x) * ow / newWidth), ow - 1);
            dst[static_cast<size_t>(y) * newWidth + x] = src[static_cast<size_t>(sy) * ow + sx];
        }
    }
    bool mips = texture.hasMipChain();
    texture.Reinitialize(newWidth, newHeight);
    texture.SetPixels32(dst);
    // SetPixels32 filled level 0 only; the smaller levels, if there are any, are rebuilt from it
    // here.
    texture.Apply(mips);
}

void TextureScale::Bilinear(Texture2D& texture, int newWidth, int newHeight) {
    if (!CheckSize(texture, newWidth, newHeight)) return;
    Texture2D source = texture;
    source.wrapMode = TextureWrapMode::Clamp;  // edges must not bleed into each other
    std::vector<Color32> dst(static_cast<size_t>(newWidth) * newHeight);
    // Adding 0.5 samples at pixel centres: shrinking to 2 columns reads u = 0.25 and 0.75.
    for (int y = 0; y < newHeight; ++y)
        for (int x = 0; x < newWidth; ++x)
            dst[static_cast<size_t>(y) * newWidth + x] =
                Color32::FromColor(source.GetPixelBilinear((x + 0.5f) / newWidth, (y + 0.5f) / newHeight));
    bool mips = texture.hasMipChain();
    texture.Reinitialize(newWidth, newHeight);
    texture.SetPixels32(dst);
    texture.Apply(mips);
}

}  // namespace eng
