#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"

namespace eng {

class Font;

/// Where the lines of a text sit in its rectangle.
enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

/// A caption: one or more lines ("\n" breaks a line) in a TrueType font,
/// placed in its rectangle by `alignment` (lines are not wrapped).
class Text : public Graphic {
    ENG_REFLECTED(Text);

public:
    std::string text;
    /// Height of a line in canvas units.
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    /// Distance between baselines, in line heights.
    float lineSpacing = 1.0f;
    /// Font file under content/ (empty: the built-in DejaVu Sans).
    std::string font;

    /// The lines as written, split at "\n" (a "\r" before it is dropped).
    std::vector<std::string> lines() const;
    /// 0 left, 0.5 centre, 1 right.
    float horizontalAlignment() const;
    /// 0 bottom, 0.5 middle, 1 top.
    float verticalAlignment() const;

    /// The font it draws with: `font`, or DejaVu Sans when empty or unreadable (logged once per file).
    std::shared_ptr<Font> ResolveFont() const;
    void Draw(UIPainter& painter, const Rect& canvasRect) const override;
};

}  // namespace eng
