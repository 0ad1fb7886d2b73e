/*
 * Turns JSON text into a DataValue tree and back. Parse lets the library build a document, then
 * FromJson copies it recursively, with object members in file order. Write walks the tree with
 * WriteValue, which appends to a single string. The Int and Float types survive a round trip for
 * finite numbers, because floats are always printed with a point or an exponent.
 */
#include "engine/data/JsonText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/FloatChars.h"
#include "engine/storage/JsonParse.h"

namespace eng {
namespace {

// ordered_json keeps the members in file order.
using Json = nlohmann::ordered_json;

// Both number types get `integer` and `number` filled, so a reader can use either form.
DataValue FromJson(const Json& j) {
    DataValue v;
    switch (j.type()) {
        case Json::value_t::boolean:
            v.type = DataValue::Type::Bool;
            v.boolean = j.get<bool>();
            break;
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            v.type = DataValue::Type::Int;
            // An unsigned value above INT64_MAX is held at that limit instead of wrapping to a
            // negative one: 18446744073709551615 gives INT64_MAX in `integer`, while `number`
            // keeps about 1.8e19.
            v.integer = j.is_number_unsigned() && j.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : j.get<int64_t>();
            v.number = j.get<double>();
            break;
        case Json::value_t::number_float:
            v.type = DataValue::Type::Float;
            v.number = j.get<double>();
            // Beyond int64 the cast is undefined: such a number holds the nearest end instead.
            v.integer = v.number >= 9.2e18 ? INT64_MAX : v.number <= -9.2e18 ? INT64_MIN : static_cast<int64_t>(v.number);
            break;
        case Json::value_t::string:
            v.type = DataValue::Type::String;
            v.text = j.get<std::string>();
            break;
        case Json::value_t::array:
            v.type = DataValue::Type::Array;
            v.items.reserve(j.size());
            for (auto& e : j) v.items.push_back(FromJson(e));
            break;
        case Json::value_t::object:
            v.type = DataValue::Type::Object;
            v.members.reserve(j.size());
            for (auto& [k, e] : j.items()) v.members.emplace_back(k, FromJson(e));
            break;
        // A JSON null comes here and leaves the value as it was constructed.
        default: break;
    }
    return v;
}

// Narrowing to float first keeps the text short: 0.1f widened to double is 0.10000000149..., yet
// it is written as "0.1".
std::string NumberText(double d) {
    char buf[32];
    // Values come from floats: the shortest text that reads back as the same float.
    // A number a float cannot hold (read from a file, passed through) keeps its double form, never "inf".
    auto r = std::fabs(d) <= std::numeric_limits<float>::max() ? FloatToChars(buf, buf + sizeof buf, static_cast<float>(d))
                                                               : FloatToChars(buf, buf + sizeof buf, d);
    std::string s(buf, r.ptr);
    // Whole numbers get a fraction so that they are read back as Float and not Int: "3" becomes
    // "3.0". Text with an exponent already reads as a float.
    if (s.find_first_of(".e") == std::string::npos) s += ".0";
    return s;
}

// `indent` is the level of the line the value starts on. The caller has already padded that line,
// so only inner lines and the closing bracket are padded here.
void WriteValue(const DataValue& v, std::string& out, int indent) {
    auto pad = [&](int n) { out.append(static_cast<size_t>(n) * 2, ' '); };
    switch (v.type) {
        case DataValue::Type::Null: out += "null"; break;
        case DataValue::Type::Bool: out += v.boolean ? "true" : "false"; break;
        case DataValue::Type::Int: out += std::to_string(v.integer); break;
        // JSON has no form for infinity or NaN, so these become null.
        case DataValue::Type::Float: out += std::isfinite(v.number) ? NumberText(v.number) : "null"; break;
        // The library adds the quotes and escapes; its dump throws on text that is not valid
        // UTF-8.
        case DataValue::Type::String: out += Json(v.text).dump(); break;
        case DataValue::Type::Array: {
            bool flat = true;
            // One nested array or object is enough to spread the items over lines. A curve
            // therefore puts each key on its own line, while the key itself stays flat.
            for (auto& e : v.items) flat &= e.type != DataValue::Type::Array && e.type != DataValue::Type::Object;
            if (v.items.empty()) {
                out += "[]";
            } else if (flat) {
                // Vectors and colours stay on one line.
                out += "[";
                for (size_t i = 0; i < v.items.size(); ++i) {
                    if (i) out += ", ";
                    WriteValue(v.items[i], out, indent);
                }
                out += "]";
            } else {
                out += "[\n";
                for (size_t i = 0; i < v.items.size(); ++i) {
                    pad(indent + 1);
                    WriteValue(v.items[i], out, indent + 1);
                    out += i + 1 < v.items.size() ? ",\n" : "\n";
                }
                pad(indent);
                out += "]";
            }
            break;
        }
        case DataValue::Type::Object: {
            if (v.members.empty()) {
                out += "{}";
                break;
            }
            out += "{\n";
            for (size_t i = 0; i < v.members.size(); ++i) {
                pad(indent + 1);
                out += Json(v.members[i].first).dump() + ": ";
                WriteValue(v.members[i].second, out, indent + 1);
                out += i + 1 < v.members.size() ? ",\n" : "\n";
            }
            pad(indent);
            out += "}";
            break;
        }
    }
}

}  // namespace

// `out` is assigned only on success; a failed parse adds one problem and leaves it alone.
bool JsonText::Parse(const std::string& text, const std::string& file, DataValue& out, DataProblems& problems) {
    // The checks before parsing keep the recursive reading below within the stack.
    Json doc;
    JsonParseError error;
    if (!ParseJsonText(text, doc, error)) {
        problems.push_back({file, "", "", "", error.place + ": malformed JSON: " + error.what});
        return false;
    }
    out = FromJson(doc);
    return true;
}

std::string JsonText::Write(const DataValue& value) {
    std::string out;
    WriteValue(value, out, 0);
    out += "\n";
    return out;
}

}  // namespace eng
