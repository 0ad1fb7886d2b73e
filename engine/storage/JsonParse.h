#pragma once
// Included only by sources that use the JSON library already (it is slow to
// compile); the data layer's own reader is eng::JsonText.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/JsonDepth.h"
#include "engine/core/Limits.h"
#include "engine/storage/TextPosition.h"

namespace eng {

/// Why a JSON text was refused: where ("line L, column C") and what.
struct JsonParseError {
    std::string place;
    std::string what;
};

/// Parses JSON text for a reader of ours: every failure of the library (bad
/// syntax, a number beyond a double's range, nesting past the limit, a file
/// too big) comes back as false with `error` set; nothing is thrown.
template <class Json>
bool ParseJsonText(std::string_view text, Json& out, JsonParseError& error) {
    auto fail = [&](size_t byte, const std::string& what) {
        error = {TextPosition::At(text, byte).ToString(), what};
        return false;
    };
    if (text.size() > limits::kMaxJsonFileBytes) return fail(0, "more than " + std::to_string(limits::kMaxJsonFileBytes) + " bytes");
    if (size_t deep = JsonNestingPastLimit(text, limits::kMaxJsonDepth); deep != std::string_view::npos)
        return fail(deep, "arrays and objects nest deeper than " + std::to_string(limits::kMaxJsonDepth) + " levels");
    // "[json.exception.parse_error.101] parse error at line 1, column 5: syntax error ..." -> what follows the place.
    auto detail = [](std::string what) {
        if (auto p = what.find("] "); p != std::string::npos) what = what.substr(p + 2);
        if (what.rfind("parse error", 0) == 0)
            if (auto p = what.find(": "); p != std::string::npos) what = what.substr(p + 2);
        return what;
    };
    try {
        out = Json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        return fail(e.byte > 0 ? e.byte - 1 : 0, detail(e.what()));
    } catch (const nlohmann::json::exception& e) {
        // A number beyond a double's range ("1e400") is refused this way, without a place: find the number.
        std::string what = detail(e.what());
        size_t at = 0;
        if (auto q = what.find('\''); q != std::string::npos)
            if (auto r = what.find('\'', q + 1); r != std::string::npos)
                if (auto found = text.find(what.substr(q + 1, r - q - 1)); found != std::string_view::npos) at = found;
        return fail(at, what);
    }
    return true;
}

}  // namespace eng
