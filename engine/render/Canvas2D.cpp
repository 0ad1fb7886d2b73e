/*
 * Turns rectangles, textures and text into one flat list of quads in drawing order. Push stamps
 * each quad with the clip in force at that moment, so a later PopClip does not change what is
 * already queued. Text is laid out by the font and becomes one quad per visible glyph.
 */
#include "engine/render/Canvas2D.h"

#include <algorithm>

namespace eng {

void Canvas2D::Push(Draw2DCommand c) {
    if (!clips_.empty()) {
        c.clipped = true;
        c.clip = clips_.back();
    }
    commands_.push_back(std::move(c));
}

void Canvas2D::DrawRect(const ScreenRect& rect, Color color) {
    Draw2DCommand c;
    c.rect = rect;
    c.color = color;
    Push(std::move(c));
}

void Canvas2D::DrawTexture(const ScreenRect& rect, std::shared_ptr<Texture2D> texture, Color color, ScreenRect uv) {
    Draw2DCommand c;
    c.rect = rect;
    c.uv = uv;
    c.color = color;
    c.texture = std::move(texture);
    Push(std::move(c));
}

void Canvas2D::DrawText(std::string_view utf8, Vector2 position, float size, Color color, const Font* font, float align) {
    // Holds the default font for the whole call, since `font` is only a plain pointer into it.
    std::shared_ptr<Font> keep;
    if (!font) {
        keep = Font::Default();
        font = keep.get();
    }
    auto atlas = font->atlas();
    font->Layout(utf8, position, size, align, [&](const GlyphQuad& q) {
        Draw2DCommand c;
        c.rect = {q.x0, q.y0, q.x1 - q.x0, q.y1 - q.y0};
        c.uv = {q.u0, q.v0, q.u1 - q.u0, q.v1 - q.v0};
        c.color = color;
        c.texture = atlas;
        c.textMask = true;
        Push(std::move(c));
    });
}

void Canvas2D::DrawTextCentered(std::string_view utf8, const ScreenRect& rect, float size, Color color, const Font* font) {
    std::shared_ptr<Font> keep;
    if (!font) {
        keep = Font::Default();
        font = keep.get();
    }
    Vector2 extent = font->MeasureText(utf8, size);
    float x = rect.x + (rect.width - extent.x) * 0.5f;
    // Top of the centred block; the first baseline lies one ascent lower. A 20 pixel block in a
    // rect from 0 to 100 has its top at 60, and an ascent of 0.8 at size 20 puts the baseline at
    // 44.
    float top = rect.y + (rect.height + extent.y) * 0.5f;
    DrawText(utf8, {x, top - font->ascent() * size}, size, color, font, 0.5f);
}

void Canvas2D::PushClip(const ScreenRect& rect) {
    ScreenRect r = rect;
    if (!clips_.empty()) {
        const ScreenRect& o = clips_.back();
        float x0 = std::max(r.x, o.x), y0 = std::max(r.y, o.y);
        float x1 = std::min(r.xMax(), o.xMax()), y1 = std::min(r.yMax(), o.yMax());
        // Clips that do not overlap give an empty rectangle instead of a negative size: 0..10
        // inside 20..30 has width 0.
        r = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    clips_.push_back(r);
}

void Canvas2D::PopClip() {
    if (!clips_.empty()) clips_.pop_back();
}

void Canvas2D::Clear() {
    commands_.clear();
    clips_.clear();
}

}  // namespace eng
