#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Vector2.h"
#include "engine/render/Glyph.h"
#include "engine/render/Texture2D.h"

namespace eng {

/// A TrueType font rasterised once into an atlas (stb_truetype) for Latin
/// text; drawn at any size by scaling the baked glyphs. UI text and world
/// texts both use it.
class Font {
public:
    /// Bakes a .ttf file; null with `error` set when it cannot be read.
    static std::shared_ptr<Font> Load(const std::string& path, std::string& error, float bakedPixelHeight = 48.0f);
    /// DejaVu Sans (shared). When the file is missing, a log line and a font of
    /// plain boxes, so text still shows where it would be.
    static std::shared_ptr<Font> Default();
    /// Where Default() looks for the font file.
    static const char* kDefaultPath;

    float bakedPixelHeight() const { return bakedHeight_; }
    /// Distance from the baseline to the top of the tallest letters, per pixel of size.
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }
    /// Baseline to baseline, per pixel of size.
    float lineHeight() const { return ascent_ - descent_ + lineGap_; }

    /// The glyph of a code point; '?' for characters the atlas lacks.
    const Glyph& GetGlyph(uint32_t codePoint) const;
    std::shared_ptr<Texture2D> atlas() const { return atlas_; }

    /// Width and height in pixels of text drawn `size` pixels high (lines split on '\n').
    Vector2 MeasureText(std::string_view utf8, float size) const;
    /// Width of one line at `size`.
    float LineWidth(std::string_view utf8Line, float size) const;
    /// Places the characters of text: the first line's baseline starts at `origin`;
    /// `align` 0 left, 0.5 centred, 1 right (against the widest line).
    void Layout(std::string_view utf8, Vector2 origin, float size, float align, const std::function<void(const GlyphQuad&)>& emit) const;

    /// Decodes the next UTF-8 code point at `i` (advancing it); invalid bytes read as U+FFFD.
    static uint32_t NextCodePoint(std::string_view s, size_t& i);

private:
    static std::shared_ptr<Font> BoxFont();

    float bakedHeight_ = 48.0f;
    float ascent_ = 0.8f, descent_ = -0.2f, lineGap_ = 0.0f;
    std::unordered_map<uint32_t, Glyph> glyphs_;
    Glyph fallback_;
    std::shared_ptr<Texture2D> atlas_;
};

}  // namespace eng
