#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/Color32.h"
#include "engine/render/FilterMode.h"

namespace eng {

/// A readable RGBA image in CPU memory, with optional mip levels. Pixel (0, 0)
/// is the bottom left. Edits stay on the CPU until Apply(), which also tells
/// the renderer to upload the image again. Shared through std::shared_ptr by
/// materials, terrain layers and game code.
class Texture2D {
public:
    /// A `width` × `height` image (each side at least 1), cleared to transparent black.
    Texture2D(int width, int height, bool mipChain = false);

    /// Loads a content image ("textures/Crater.png"). A missing or damaged file is
    /// logged and replaced by a magenta checker, so callers always get an image.
    static std::shared_ptr<Texture2D> Load(std::string_view contentName);
    /// Loads any image file; null with `error` set when it cannot be read.
    static std::shared_ptr<Texture2D> LoadFile(const std::string& path, std::string& error);
    /// The magenta and black checker that stands in for an unreadable image.
    static std::shared_ptr<Texture2D> Placeholder();
    /// A 1 × 1 white image (untextured materials sample it).
    static std::shared_ptr<Texture2D> White();

    std::string name;
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;

    int width() const { return width_; }
    int height() const { return height_; }
    /// Levels held, level 0 included (1 without a mip chain).
    int mipmapCount() const { return static_cast<int>(mips_.size()); }
    int MipWidth(int mip) const;
    int MipHeight(int mip) const;

    /// Pixel at (x, y) of a mip level; coordinates outside wrap or clamp as `wrapMode` says.
    Color GetPixel(int x, int y, int mip = 0) const;
    /// Sets one pixel; outside coordinates are ignored.
    void SetPixel(int x, int y, Color color, int mip = 0);
    /// Bilinear sample at normalised coordinates (0..1) of one level.
    Color GetPixelBilinear(float u, float v, int mip = 0) const;
    /// Sample as `filterMode` says; `lod` picks the level for trilinear filtering.
    Color Sample(float u, float v, float lod = 0.0f) const;

    /// All pixels of a level, row by row from the bottom.
    std::vector<Color> GetPixels(int mip = 0) const;
    /// Replaces a level's pixels; refused (logged) when the count does not match.
    bool SetPixels(const std::vector<Color>& colors, int mip = 0);
    std::vector<Color32> GetPixels32(int mip = 0) const;
    bool SetPixels32(const std::vector<Color32>& colors, int mip = 0);
    /// Level 0 as bytes, row by row from the bottom.
    const Color32* data(int mip = 0) const { return mips_[static_cast<size_t>(ClampMip(mip))].data(); }
    Color32* mutableData(int mip = 0) { return mips_[static_cast<size_t>(ClampMip(mip))].data(); }

    /// Makes edits visible: rebuilds the mip levels from level 0 when asked and
    /// marks the image for upload.
    void Apply(bool updateMipmaps = true);
    /// New size and empty content (transparent black); mip chain kept if there was one.
    void Reinitialize(int width, int height);
    /// Adds or removes the mip chain (levels rebuilt from level 0).
    void SetMipChain(bool enabled);
    bool hasMipChain() const { return mipChain_; }

    /// A full copy: pixels, levels, filter and wrap modes.
    std::shared_ptr<Texture2D> Copy() const;
    /// Draws this image over a new `width` × `height` image, each pixel sampled at
    /// its centre with `filter` (trilinear picks the level from the size ratio).
    std::shared_ptr<Texture2D> Resampled(int width, int height, FilterMode filter) const;

    /// Grows with every Apply or size change; the renderer uploads when it differs.
    uint64_t version() const { return version_; }
    /// Writes level 0 as a PNG, atomically.
    bool EncodeToPNG(const std::string& path, std::string& error) const;

private:
    int ClampMip(int mip) const { return mip < 0 ? 0 : (mip >= mipmapCount() ? mipmapCount() - 1 : mip); }
    int Wrap(int v, int size) const;
    void BuildMips();

    int width_ = 1;
    int height_ = 1;
    bool mipChain_ = false;
    std::vector<std::vector<Color32>> mips_;
    uint64_t version_ = 1;
};

}  // namespace eng
