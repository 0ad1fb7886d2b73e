#pragma once

namespace eng {

/// Where one character sits in a font atlas and how it is placed, in pixels of
/// the font's baked size, y up from the baseline.
struct Glyph {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  ///< quad corners relative to the pen
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  ///< atlas coordinates (v up)
    float advance = 0;                     ///< pen movement after the character
};

/// One character quad produced by Font::Layout, in output pixels (y up).
struct GlyphQuad {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
};

}  // namespace eng
