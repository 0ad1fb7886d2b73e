/*
 * Turns a byte offset into a line and column by counting newlines.
 */
#include "engine/storage/TextPosition.h"

namespace eng {

TextPosition TextPosition::At(std::string_view text, size_t offset) {
    TextPosition p;
    if (offset > text.size()) offset = text.size();
    for (size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++p.line;
            p.column = 1;
        } else {
            ++p.column;
        }
    }
    return p;
}

std::string TextPosition::ToString() const { return "line " + std::to_string(line) + ", column " + std::to_string(column); }

}  // namespace eng
