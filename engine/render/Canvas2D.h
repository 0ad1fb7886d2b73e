#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "engine/render/Draw2DCommand.h"
#include "engine/render/Font.h"

namespace eng {

/// Screen-space drawing for the UI: coloured and textured quads and text in
/// pixels (origin bottom left), drawn over the 3-D picture in the order queued.
/// Queue during Update, LateUpdate or AfterLateUpdate (or a Render-phase system
/// with order below the renderer's 1000); the queue is emptied every frame end,
/// so queue again each frame. Headless, commands are queued and dropped alike.
class Canvas2D {
public:
    /// A flat coloured rectangle.
    void DrawRect(const ScreenRect& rect, Color color);
    /// A texture (or part of it, `uv` in 0..1) tinted by `color`.
    void DrawTexture(const ScreenRect& rect, std::shared_ptr<Texture2D> texture, Color color = Color::white(), ScreenRect uv = {0, 0, 1, 1});
    /// Text whose first baseline starts at `position`, `size` pixels high; lines split on '\n';
    /// `align` 0 left, 0.5 centred, 1 right. Uses the default font when `font` is null.
    void DrawText(std::string_view utf8, Vector2 position, float size, Color color, const Font* font = nullptr, float align = 0.0f);
    /// Text centred in a rectangle.
    void DrawTextCentered(std::string_view utf8, const ScreenRect& rect, float size, Color color, const Font* font = nullptr);

    /// Limits the following commands to a rectangle (nested clips intersect).
    void PushClip(const ScreenRect& rect);
    void PopClip();

    const std::vector<Draw2DCommand>& commands() const { return commands_; }
    void Clear();

private:
    void Push(Draw2DCommand c);

    std::vector<Draw2DCommand> commands_;
    std::vector<ScreenRect> clips_;
};

}  // namespace eng
