/*
 * Holds an image as 8-bit colours in main memory, with an optional chain of half-sized levels, and
 * reads, filters, resizes, loads and saves it. Level 0 is the source: BuildMips derives the rest
 * from it. Pixel setters change only the level they are given, so Apply must follow to refresh the
 * smaller levels and raise version_, which tells that the content changed. Reads outside the image
 * wrap or clamp, while writes outside it are dropped or refused.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/data/Content.h"
#include "engine/render/ImageCodec.h"

namespace eng {

// Sizes below 1 are raised to 1, so level 0 always has a pixel; it starts out transparent black.
Texture2D::Texture2D(int width, int height, bool mipChain) : mipChain_(mipChain) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    mips_.emplace_back(static_cast<size_t>(width_) * height_, Color32(0, 0, 0, 0));
    if (mipChain_) BuildMips();
}

std::shared_ptr<Texture2D> Texture2D::LoadFile(const std::string& path, std::string& error) {
    DecodedImage img;
    if (!ImageCodec::DecodeFile(path, img, error)) return nullptr;
    auto tex = std::make_shared<Texture2D>(img.width, img.height, false);
    // The texture was made without a mip chain, so no smaller level is left showing the blank
    // image.
    tex->mips_[0] = std::move(img.pixels);
    auto slash = path.find_last_of('/');
    tex->name = slash == std::string::npos ? path : path.substr(slash + 1);
    return tex;
}

// Does not return null on failure: the error is logged and the caller gets a placeholder carrying
// the requested name.
std::shared_ptr<Texture2D> Texture2D::Load(std::string_view contentName) {
    std::string error, path;
    std::shared_ptr<Texture2D> tex;
    if (Content::Resolve(contentName, path, error)) tex = LoadFile(path, error);
    if (!tex) {
        Log::Error("Texture " + std::string(contentName) + ": " + error + "; using the magenta placeholder");
        // A copy, because the placeholder is one shared object and renaming or painting it would
        // show everywhere it is used.
        auto p = Placeholder()->Copy();
        p->name = std::string(contentName);
        return p;
    }
    tex->name = std::string(contentName);
    return tex;
}

std::shared_ptr<Texture2D> Texture2D::Placeholder() {
    // Built on the first call and shared afterwards; the language makes this initialisation happen
    // once even across threads.
    static std::shared_ptr<Texture2D> tex = [] {
        auto t = std::make_shared<Texture2D>(8, 8, false);
        // Halving the coordinates makes squares of two pixels: (0, 0) and (1, 1) are black, (2, 0)
        // is magenta.
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) t->SetPixel(x, y, ((x / 2 + y / 2) % 2) ? Color::magenta() : Color::black());
        t->filterMode = FilterMode::Point;
        t->name = "Placeholder";
        t->Apply(false);
        return t;
    }();
    return tex;
}

std::shared_ptr<Texture2D> Texture2D::White() {
    static std::shared_ptr<Texture2D> tex = [] {
        auto t = std::make_shared<Texture2D>(1, 1, false);
        t->SetPixel(0, 0, Color::white());
        t->name = "White";
        t->Apply(false);
        return t;
    }();
    return tex;
}

// Each level halves the side, rounding down but not below 1: a width of 20 gives 10, 5, 2, 1.
int Texture2D::MipWidth(int mip) const { return std::max(1, width_ >> ClampMip(mip)); }
int Texture2D::MipHeight(int mip) const { return std::max(1, height_ >> ClampMip(mip)); }

int Texture2D::Wrap(int v, int size) const {
    if (wrapMode == TextureWrapMode::Clamp) return std::clamp(v, 0, size - 1);
    int r = v % size;
    // C++ keeps the sign of the dividend, so -1 % 8 is -1; adding the size gives 7, the last
    // pixel.
    return r < 0 ? r + size : r;
}

Color Texture2D::GetPixel(int x, int y, int mip) const {
    mip = ClampMip(mip);
    int w = MipWidth(mip), h = MipHeight(mip);
    return mips_[static_cast<size_t>(mip)][static_cast<size_t>(Wrap(y, h)) * w + Wrap(x, w)].ToColor();
}

// Unlike GetPixel, this neither wraps nor clamps: a level or position outside the texture is
// ignored.
void Texture2D::SetPixel(int x, int y, Color color, int mip) {
    if (mip < 0 || mip >= mipmapCount()) return;
    int w = MipWidth(mip), h = MipHeight(mip);
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    mips_[static_cast<size_t>(mip)][static_cast<size_t>(y) * w + x] = Color32::FromColor(color);
}

Color Texture2D::GetPixelBilinear(float u, float v, int mip) const {
    mip = ClampMip(mip);
    int w = MipWidth(mip), h = MipHeight(mip);
    // Pixel centres lie at half steps, hence the shift: at width 4, u = 0.5 gives 1.5, an even
    // blend of pixels 1 and 2.
    float fx = u * w - 0.5f, fy = v * h - 0.5f;
    // Casting NaN or infinity to int is undefined, so such coordinates read the first pixel.
    if (!std::isfinite(fx) || !std::isfinite(fy)) return GetPixel(0, 0, mip);
    // floor rather than a plain cast, which would round -0.5 towards 0 and make the blend factor
    // negative.
    float x0f = std::floor(fx), y0f = std::floor(fy);
    float tx = fx - x0f, ty = fy - y0f;
    int x0 = static_cast<int>(x0f), y0 = static_cast<int>(y0f);
    Color a = GetPixel(x0, y0, mip), b = GetPixel(x0 + 1, y0, mip);
    Color c = GetPixel(x0, y0 + 1, mip), d = GetPixel(x0 + 1, y0 + 1, mip);
    auto mix = [](Color p, Color q, float t) { return Color(p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t); };
    return mix(mix(a, b, tx), mix(c, d, tx), ty);
}

// Only Trilinear looks at lod; Point and Bilinear read level 0.
Color Texture2D::Sample(float u, float v, float lod) const {
    switch (filterMode) {
        case FilterMode::Point: {
            int w = width_, h = height_;
            float fx = std::floor(u * w), fy = std::floor(v * h);
            if (!std::isfinite(fx) || !std::isfinite(fy)) return GetPixel(0, 0);
            return GetPixel(static_cast<int>(fx), static_cast<int>(fy));
        }
        case FilterMode::Bilinear:
            return GetPixelBilinear(u, v, 0);
        case FilterMode::Trilinear: {
            // Limits lod to the existing levels. A lod of 1.25 blends level 1 with a quarter of
            // level 2; without a chain this comes down to bilinear on level 0.
            float l = std::clamp(std::isfinite(lod) ? lod : 0.0f, 0.0f, static_cast<float>(mipmapCount() - 1));
            int l0 = static_cast<int>(std::floor(l));
            int l1 = std::min(l0 + 1, mipmapCount() - 1);
            float t = l - l0;
            Color a = GetPixelBilinear(u, v, l0);
            if (t <= 0.0f || l1 == l0) return a;
            return Color::Lerp(a, GetPixelBilinear(u, v, l1), t);
        }
    }
    return GetPixel(0, 0);
}

std::vector<Color> Texture2D::GetPixels(int mip) const {
    const auto& level = mips_[static_cast<size_t>(ClampMip(mip))];
    std::vector<Color> out(level.size());
    for (size_t i = 0; i < level.size(); ++i) out[i] = level[i].ToColor();
    return out;
}

bool Texture2D::SetPixels(const std::vector<Color>& colors, int mip) {
    // The size must match the level exactly, and the check comes before any write, so a refused
    // call changes nothing.
    if (mip < 0 || mip >= mipmapCount() || colors.size() != mips_[static_cast<size_t>(mip)].size()) {
        Log::Error("Texture " + name + ": SetPixels refused: " + std::to_string(colors.size()) + " colours for a level of " +
                   std::to_string(MipWidth(mip) * MipHeight(mip)) + " pixels");
        return false;
    }
    auto& level = mips_[static_cast<size_t>(mip)];
    for (size_t i = 0; i < colors.size(); ++i) level[i] = Color32::FromColor(colors[i]);
    return true;
}

std::vector<Color32> Texture2D::GetPixels32(int mip) const { return mips_[static_cast<size_t>(ClampMip(mip))]; }

// Same checks as SetPixels, but the 8-bit values are stored without conversion.
bool Texture2D::SetPixels32(const std::vector<Color32>& colors, int mip) {
    if (mip < 0 || mip >= mipmapCount() || colors.size() != mips_[static_cast<size_t>(mip)].size()) {
        Log::Error("Texture " + name + ": SetPixels32 refused: " + std::to_string(colors.size()) + " colours for a level of " +
                   std::to_string(MipWidth(mip) * MipHeight(mip)) + " pixels");
        return false;
    }
    mips_[static_cast<size_t>(mip)] = colors;
    return true;
}

void Texture2D::BuildMips() {
    // Keeps level 0 only, so repeated calls do not pile up levels and hand-set smaller ones are
    // replaced.
    mips_.resize(1);
    int w = width_, h = height_;
    // Goes on until both sides are 1: 8×2 gives 4×1, 2×1 and 1×1.
    while (w > 1 || h > 1) {
        int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
        const auto& src = mips_.back();
        std::vector<Color32> dst(static_cast<size_t>(nw) * nh);
        for (int y = 0; y < nh; ++y)
            for (int x = 0; x < nw; ++x) {
                // Box filter over the 2×2 (or 1×2 at an odd edge) source pixels.
                int sx0 = std::min(x * 2, w - 1), sx1 = std::min(x * 2 + 1, w - 1);
                // When a side is down to 1, both indices are 0 and its pixels count twice, so the
                // sum still has four terms.
                int sy0 = std::min(y * 2, h - 1), sy1 = std::min(y * 2 + 1, h - 1);
                const Color32* p[4] = {&src[static_cast<size_t>(sy0) * w + sx0], &src[static_cast<size_t>(sy0) * w + sx1],
                                       &src[static_cast<size_t>(sy1) * w + sx0], &src[static_cast<size_t>(sy1) * w + sx1]};
                auto avg = [&](auto member) {
                    int s = 0;
                    for (auto* c : p) s += c->*member;
                    // Adding 2 rounds to nearest: a sum of 6 gives 2, where plain division would
                    // give 1.
                    return static_cast<uint8_t>((s + 2) / 4);
                };
                dst[static_cast<size_t>(y) * nw + x] = {avg(&Color32::r), avg(&Color32::g), avg(&Color32::b), avg(&Color32::a)};
            }
        // May move the vectors and leave src dangling, so it comes after the last read of src.
        mips_.push_back(std::move(dst));
        w = nw;
        h = nh;
    }
}

void Texture2D::Apply(bool updateMipmaps) {
    // Passing false keeps smaller levels that were set by hand.
    if (mipChain_ && updateMipmaps) BuildMips();
    ++version_;
}

// The old pixels are not kept or scaled; the image restarts as transparent black.
void Texture2D::Reinitialize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    mips_.assign(1, std::vector<Color32>(static_cast<size_t>(width_) * height_, Color32(0, 0, 0, 0)));
    if (mipChain_) BuildMips();
    ++version_;
}

// Switching off discards the smaller levels; switching on rebuilds them from level 0.
void Texture2D::SetMipChain(bool enabled) {
    mipChain_ = enabled;
    if (enabled) {
        BuildMips();
    } else {
        mips_.resize(1);
    }
    ++version_;
}

std::shared_ptr<Texture2D> Texture2D::Copy() const { return std::make_shared<Texture2D>(*this); }

// Samples this image once per new pixel. The result keeps the name, wrap and filter modes but has
// no mip chain.
std::shared_ptr<Texture2D> Texture2D::Resampled(int width, int height, FilterMode filter) const {
    auto out = std::make_shared<Texture2D>(width, height, false);
    out->filterMode = filterMode;
    out->wrapMode = wrapMode;
    out->name = name;
    // Works on a copy, so the chosen filter and a chain built for it leave this texture untouched.
    Texture2D source = *this;
    source.filterMode = filter;
    if (filter == FilterMode::Trilinear && source.mips_.size() == 1) source.SetMipChain(true);
    // The level a GPU would pick drawing this image over the new one.
    float ratio = std::max(static_cast<float>(width_) / out->width_, static_cast<float>(height_) / out->height_);
    // Shrinking 256 to 64 gives a ratio of 4 and lod 2, the level that is already 64 wide;
    // enlarging stays on level 0.
    float lod = ratio > 1.0f ? std::log2(ratio) : 0.0f;
    for (int y = 0; y < out->height_; ++y)
        for (int x = 0; x < out->width_; ++x) {
            // The half step samples at pixel centres, so an unchanged size maps each pixel onto
            // itself.
            float u = (x + 0.5f) / out->width_, v = (y + 0.5f) / out->height_;
            out->mips_[0][static_cast<size_t>(y) * out->width_ + x] = Color32::FromColor(source.Sample(u, v, lod));
        }
    return out;
}

bool Texture2D::EncodeToPNG(const std::string& path, std::string& error) const {
    // Writes level 0 only; smaller levels are not saved.
    return ImageCodec::WritePng(path, width_, height_, mips_[0].data(), error);
}

}  // namespace eng
