#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace eng {

/// A place in a text file for error messages, both counted from 1.
struct TextPosition {
    int line = 1;
    int column = 1;

    /// Position of byte `offset` of `text` (clamped to its end).
    static TextPosition At(std::string_view text, size_t offset);
    /// "line 3, column 14".
    std::string ToString() const;
};

}  // namespace eng
