#pragma once
#include <cstddef>
#include <string_view>

namespace eng {

/// Finds where a JSON text nests arrays and objects deeper than `limit`,
/// before anything recursive reads it. Brackets inside strings do not count.
/// Returns the byte offset of the first bracket past the limit, or npos when
/// the text stays within it (malformed text is left to the parser to report).
inline size_t JsonNestingPastLimit(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string_view::npos;
}

}  // namespace eng
