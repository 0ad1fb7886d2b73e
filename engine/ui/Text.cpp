/*
 * Splits a caption into lines and draws them as one block aligned in its rectangle. Draw converts
 * the font size to pixels, gets the font from ResolveFont, then steps a baseline down from the top
 * of the block, aligning each line horizontally by its own width. Loaded fonts are shared by all
 * texts through a map that lives as long as the program.
 */
#include "engine/ui/Text.h"

#include <map>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/data/Content.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/Font.h"
#include "engine/ui/UIPainter.h"

ENG_ENUM(eng::TextAnchor) {
    value("UpperLeft", eng::TextAnchor::UpperLeft);
    value("UpperCenter", eng::TextAnchor::UpperCenter);
    value("UpperRight", eng::TextAnchor::UpperRight);
    value("MiddleLeft", eng::TextAnchor::MiddleLeft);
    value("MiddleCenter", eng::TextAnchor::MiddleCenter);
    value("MiddleRight", eng::TextAnchor::MiddleRight);
    value("LowerLeft", eng::TextAnchor::LowerLeft);
    value("LowerCenter", eng::TextAnchor::LowerCenter);
    value("LowerRight", eng::TextAnchor::LowerRight);
}

ENG_COMPONENT(eng::Text) {
    base<eng::Graphic>();
    field("text", &eng::Text::text);
    field("fontSize", &eng::Text::fontSize);
    field("alignment", &eng::Text::alignment);
    field("lineSpacing", &eng::Text::lineSpacing);
    field("font", &eng::Text::font);
}

namespace eng {

std::vector<std::string> Text::lines() const {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Even an empty text yields one entry, so Draw can subtract 1 from the line count without
        // wrapping around.
        out.push_back(std::move(line));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

// The enumerators run row by row in threes, so their order matters: MiddleRight is 5, its column 5
// % 3 = 2 gives 1.0, and its row 5 / 3 = 1 gives 0.5 vertically.
float Text::horizontalAlignment() const { return static_cast<float>(static_cast<int>(alignment) % 3) * 0.5f; }

float Text::verticalAlignment() const { return 1.0f - static_cast<float>(static_cast<int>(alignment) / 3) * 0.5f; }

}  // namespace eng

namespace eng {

std::shared_ptr<Font> Text::ResolveFont() const {
    if (font.empty()) return Font::Default();
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<Font>> loaded;
    // Held through the load as well, so two threads cannot load the same font twice.
    std::lock_guard lock(mutex);
    auto it = loaded.find(font);
    if (it != loaded.end()) return it->second;
    std::string path, error;
    std::shared_ptr<Font> f;
    if (Content::Resolve(font, path, error)) f = Font::Load(path, error);
    if (!f) {
        Log::Error("Text " + name() + ": font '" + font + "' cannot be read (" + error + "); drawing with DejaVu Sans", this);
        f = Font::Default();
    }
    // The fallback is stored under the failed name too, which stops a reload and another log entry
    // on every draw.
    loaded[font] = f;
    return f;
}

void Text::Draw(UIPainter& painter, const Rect& canvasRect) const {
    Rect screen;
    if (text.empty() || color.a <= 0 || !painter.ToScreen(canvasRect, screen)) return;
    float size = static_cast<float>(fontSize) * painter.PixelsPerUnit(canvasRect, screen);
    if (size < 1) return;
    std::shared_ptr<Font> f = ResolveFont();
    std::vector<std::string> all = lines();
    float step = f->lineHeight() * size * lineSpacing;
    float blockHeight = (f->ascent() - f->descent()) * size + step * static_cast<float>(all.size() - 1);
    // A block of 40 in a rectangle of 100 at y 0 has its top at 100 for upper, 70 for middle and
    // 40 for lower; a taller block overflows the same way.
    float top = screen.y + screen.height - (screen.height - blockHeight) * (1.0f - verticalAlignment());
    float baseline = top - f->ascent() * size;
    for (const std::string& line : all) {
        float x = screen.x + (screen.width - f->LineWidth(line, size)) * horizontalAlignment();
        // Empty lines draw nothing but still move the baseline.
        if (!line.empty()) painter.out().DrawText(line, {x, baseline}, size, color, f.get(), 0.0f);
        baseline -= step;
    }
}

}  // namespace eng
