/*
 * Bakes two ranges of characters from a TrueType file into one texture with stb_truetype, then
 * measures and lays out UTF-8 text from the stored glyphs. Glyph boxes and advances are in baked
 * pixels and are scaled by size / bakedHeight_; ascent, descent and line gap are fractions of the
 * baked height and are multiplied by the size alone. Default() loads its font once and falls back
 * to plain boxes, so it does not return null.
 */
#include "engine/render/Font.h"

#include <algorithm>
#include <fstream>
#include <mutex>
#include <sstream>
#include <vector>

#include "engine/core/Log.h"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#define STB_RECT_PACK_IMPLEMENTATION
#define STBRP_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace eng {

const char* Font::kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

namespace {
constexpr int kAtlasSize = 1024;
struct Range {
    int first, count;
};
// Basic Latin, Latin-1 and Latin Extended-A: the languages a phone game ships first.
constexpr Range kRanges[] = {{32, 95}, {160, 224}};
}  // namespace

// Needs i < s.size() and moves i by at least one byte, so loops over a string end even on broken
// input. Malformed sequences give U+FFFD, which is outside the baked ranges and is drawn as the
// fallback glyph.
uint32_t Font::NextCodePoint(std::string_view s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
    uint8_t c = byte(i++);
    if (c < 0x80) return c;
    int extra = (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xe ? 2 : (c >> 3) == 0x1e ? 3 : -1;
    if (extra < 0) return 0xfffd;
    // Keeps the payload bits of the lead byte: 5, 4 or 3 of them for 1, 2 or 3 further bytes. For
    // C3 A9 that is 3, then (3 << 6) | 0x29 = 233, the letter é.
    uint32_t cp = c & (0x3f >> extra);
    for (int k = 0; k < extra; ++k) {
        // The byte that breaks the sequence is not consumed, so it is decoded as the start of the
        // next character.
        if (i >= s.size() || (byte(i) & 0xc0) != 0x80) return 0xfffd;
        cp = (cp << 6) | (byte(i++) & 0x3f);
    }
    return cp > 0x10ffff ? 0xfffd : cp;
}

std::shared_ptr<Font> Font::Load(const std::string& path, std::string& error, float bakedPixelHeight) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot open the font file";
        return nullptr;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    stbtt_fontinfo info;
    // stb is not told how long the data is, so files too short for a font header are turned away
    // before it reads them.
    if (bytes.size() < 12 || stbtt_GetFontOffsetForIndex(data, 0) < 0 || !stbtt_InitFont(&info, data, stbtt_GetFontOffsetForIndex(data, 0))) {
        error = path + ": not a TrueType font";
        return nullptr;
    }
    auto font = std::make_shared<Font>();
    font->bakedHeight_ = std::clamp(bakedPixelHeight, 8.0f, 128.0f);
    float scale = stbtt_ScaleForPixelHeight(&info, font->bakedHeight_);
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
    font->ascent_ = asc * scale / font->bakedHeight_;
    font->descent_ = desc * scale / font->bakedHeight_;
    font->lineGap_ = gap * scale / font->bakedHeight_;

    std::vector<unsigned char> pixels(static_cast<size_t>(kAtlasSize) * kAtlasSize);
    stbtt_pack_context pack;
    // Two pixels of padding keep filtered sampling from picking up the neighbouring glyph.
    if (!stbtt_PackBegin(&pack, pixels.data(), kAtlasSize, kAtlasSize, 0, 2, nullptr)) {
        error = path + ": cannot start the glyph atlas";
        return nullptr;
    }
    // Must come before packing. Glyphs are stored at twice the resolution each way, while the
    // quads below still come out in baked pixels.
    stbtt_PackSetOversampling(&pack, 2, 2);
    for (const Range& r : kRanges) {
        std::vector<stbtt_packedchar> chars(static_cast<size_t>(r.count));
        if (!stbtt_PackFontRange(&pack, data, 0, font->bakedHeight_, r.first, r.count, chars.data())) {
            Log::Warning("Font " + path + ": some glyphs did not fit the atlas");
        }
        for (int k = 0; k < r.count; ++k) {
            // The pen starts at 0 for each glyph, so the quad is relative to the pen and x holds
            // the advance after the call.
            float x = 0, y = 0;
            stbtt_aligned_quad q;
            stbtt_GetPackedQuad(chars.data(), kAtlasSize, kAtlasSize, k, &x, &y, &q, 0);
            Glyph g;
            // stb places y downwards from the baseline; ours grows up.
            g.x0 = q.x0;
            g.x1 = q.x1;
            // The two edges swap as the sign flips: a quad from -12 to 3 in stb becomes -3 to 12
            // here.
            g.y0 = -q.y1;
            g.y1 = -q.y0;
            g.u0 = q.s0;
            g.u1 = q.s1;
            g.v0 = 1.0f - q.t1;
            g.v1 = 1.0f - q.t0;
            g.advance = x;
            font->glyphs_[static_cast<uint32_t>(r.first + k)] = g;
        }
    }
    stbtt_PackEnd(&pack);

    auto atlas = std::make_shared<Texture2D>(kAtlasSize, kAtlasSize, false);
    atlas->name = "FontAtlas";
    atlas->wrapMode = TextureWrapMode::Clamp;
    Color32* dst = atlas->mutableData();
    // Rows are written bottom up to match the flipped v coordinates above. Coverage goes into
    // alpha over white, so the text colour can tint it.
    for (int row = 0; row < kAtlasSize; ++row)
        for (int col = 0; col < kAtlasSize; ++col)
            dst[static_cast<size_t>(kAtlasSize - 1 - row) * kAtlasSize + col] = Color32(255, 255, 255, pixels[static_cast<size_t>(row) * kAtlasSize + col]);
    atlas->Apply(false);
    font->atlas_ = std::move(atlas);
    font->fallback_ = font->glyphs_.count('?') ? font->glyphs_['?'] : Glyph{};
    return font;
}

std::shared_ptr<Font> Font::BoxFont() {
    auto font = std::make_shared<Font>();
    font->bakedHeight_ = 16.0f;
    auto atlas = std::make_shared<Texture2D>(4, 4, false);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) atlas->SetPixel(x, y, Color::white());
    atlas->Apply(false);
    font->atlas_ = atlas;
    // A box 8 wide and 12 high in baked pixels with an advance of 10; at size 32 it is drawn 16 by
    // 24. The whole atlas is white, so its uv only has to lie inside.
    Glyph box{1, 0, 9, 12, 0.25f, 0.25f, 0.75f, 0.75f, 10};
    font->fallback_ = box;
    font->glyphs_[' '] = Glyph{0, 0, 0, 0, 0, 0, 0, 0, 6};
    return font;
}

std::shared_ptr<Font> Font::Default() {
    static std::once_flag once;
    static std::shared_ptr<Font> font;
    // Threads that ask at the same time wait here until the one load has finished.
    std::call_once(once, [] {
        std::string error;
        font = Load(kDefaultPath, error);
        if (!font) {
            Log::Error("Font: " + error + "; text is drawn as boxes (install fonts-dejavu-core)");
            font = BoxFont();
        }
    });
    return font;
}

const Glyph& Font::GetGlyph(uint32_t codePoint) const {
    auto it = glyphs_.find(codePoint);
    return it != glyphs_.end() ? it->second : fallback_;
}

float Font::LineWidth(std::string_view line, float size) const {
    float scale = size / bakedHeight_, w = 0;
    for (size_t i = 0; i < line.size();) {
        uint32_t cp = NextCodePoint(line, i);
        if (cp == '\n') break;
        w += GetGlyph(cp).advance * scale;
    }
    return w;
}

Vector2 Font::MeasureText(std::string_view text, float size) const {
    float widest = 0;
    int lines = 1;
    size_t start = 0;
    // The end of the text closes the last line just as a newline does. Empty text therefore counts
    // as one line, and a trailing newline adds an empty one.
    for (size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == '\n') {
            widest = std::max(widest, LineWidth(text.substr(start, i - start), size));
            if (i < text.size()) ++lines;
            start = i + 1;
        }
    // One full line plus a line height for each further one: ascent 0.8, descent -0.2 and line
    // height 1.2 at size 10 give 10 + 12 = 22 for two lines.
    float h = (ascent_ - descent_) * size + (lines - 1) * lineHeight() * size;
    return {widest, h};
}

void Font::Layout(std::string_view text, Vector2 origin, float size, float align, const std::function<void(const GlyphQuad&)>& emit) const {
    float scale = size / bakedHeight_;
    float widest = MeasureText(text, size).x;
    float y = origin.y;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        // Splitting on bytes is enough, because a newline byte cannot occur inside a longer UTF-8
        // sequence.
        if (i < text.size() && text[i] != '\n') continue;
        std::string_view line = text.substr(start, i - start);
        // Lines are aligned within the widest one, whose left edge is origin.x: a line of 60 in a
        // block of 100 moves right by 20 at align 0.5.
        float x = origin.x + (widest - LineWidth(line, size)) * Mathf::Clamp01(align);
        for (size_t k = 0; k < line.size();) {
            const Glyph& g = GetGlyph(NextCodePoint(line, k));
            // Glyphs without width, such as the space, emit no quad but still move the pen.
            if (g.x1 > g.x0)
                emit({x + g.x0 * scale, y + g.y0 * scale, x + g.x1 * scale, y + g.y1 * scale, g.u0, g.v0, g.u1, g.v1});
            x += g.advance * scale;
        }
        y -= lineHeight() * size;
        start = i + 1;
    }
}

}  // namespace eng
