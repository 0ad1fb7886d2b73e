/*
 * Converts between DataValue trees and typed members reached through a bare address, with the kind
 * in FieldType choosing the C++ type the address is cast to. Read takes one plain value; lists,
 * records and references end in its error branch. Write covers every kind: it calls itself for
 * list items and record fields, and asks IsDefault which fields a record can leave out. A failed
 * Read leaves the member as it was, because values are gathered in locals and stored last. Nothing
 * is kept between calls.
 */
#include "engine/data/FieldValues.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/data/ComponentInfo.h"
#include "engine/data/Content.h"
#include "engine/data/SceneParser.h"

namespace eng {
namespace {

using Type = DataValue::Type;

// Fills only `type` and `number`, which is enough because the JSON writer prints Float values from
// `number`; Int values are printed from `integer` and need that set too.
DataValue Number(double d) {
    DataValue v;
    v.type = Type::Float;
    v.number = d;
    return v;
}

// Widening a float to double is exact, so the text writer can narrow each item back to the same
// float.
DataValue Floats(std::initializer_list<float> fs) {
    DataValue v;
    v.type = Type::Array;
    for (float f : fs) v.items.push_back(Number(f));
    return v;
}

// Upper and lower case give the same value: 'c' and 'C' are both 12. The -1 for other characters
// cannot be mistaken for a digit, so callers test for a negative result.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Accepts hex text or an array of numbers. Both forms start from alpha 1, so a colour given
// without alpha is opaque, and `c` is assigned only once every channel has been read.
bool ReadColor(const DataValue& v, Color& c, std::string& error) {
    if (v.type == Type::String) {
        const std::string& s = v.text;
        const std::string bad = "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", not \"" + s + "\"";
        // The length is tested first, so s[0] is not reached on empty text and the channel loop
        // below stays inside the string.
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') {
            error = bad;
            return false;
        }
        float ch[4] = {0, 0, 0, 1};
        // Two characters make one channel, after the '#': 7 characters give 3 channels and 9 give
        // 4. "#FF8000" becomes 255/255 = 1, 128/255 = about 0.502 and 0, with alpha left at 1.
        for (size_t i = 0; i < (s.size() - 1) / 2; ++i) {
            int hi = HexDigit(s[1 + 2 * i]), lo = HexDigit(s[2 + 2 * i]);
            if (hi < 0 || lo < 0) {
                error = bad;
                return false;
            }
            ch[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        c = Color(ch[0], ch[1], ch[2], ch[3]);
        return true;
    }
    // Array components are used as they stand, without the division by 255 that hex pairs get.
    float f[4] = {0, 0, 0, 1};
    // Three items fill only f[0] to f[2] and alpha keeps its 1. Any other shape goes to the
    // four-float read, whose error gets the accepted forms put in front.
    if (v.type == Type::Array && v.items.size() == 3) {
        if (!ReadFloats(v, 3, f, error)) return false;
    } else if (!ReadFloats(v, 4, f, error)) {
        error = "expected a colour [r, g, b] or [r, g, b, a] or \"#RRGGBB\"; " + error;
        return false;
    }
    c = Color(f[0], f[1], f[2], f[3]);
    return true;
}

// Keys are collected in a local list and the curve is replaced only when all of them were read, so
// one bad key rejects the whole curve. An empty array is accepted and passes on an empty key list.
// Keys are handed over in file order.
bool ReadCurve(const DataValue& v, AnimationCurve& curve, std::string& error) {
    if (v.type != Type::Array) {
        error = std::string("expected a curve as an array of keys [time, value(, inTangent, outTangent)], not a ") + v.TypeName();
        return false;
    }
    std::vector<Keyframe> keys;
    for (size_t i = 0; i < v.items.size(); ++i) {
        const DataValue& k = v.items[i];
        // The zeros are the tangents of a two-item key. Write relies on this when it leaves out
        // tangents that are both zero.
        float f[4] = {0, 0, 0, 0};
        std::string e;
        bool ok = k.type == Type::Array && k.items.size() == 2 ? ReadFloats(k, 2, f, e) : ReadFloats(k, 4, f, e);
        if (!ok) {
            error = "curve key " + std::to_string(i) + ": " + e + " (a key is [time, value] or [time, value, inTangent, outTangent])";
            return false;
        }
        keys.push_back({f[0], f[1], f[2], f[3]});
    }
    curve = AnimationCurve(std::move(keys));
    return true;
}

}  // namespace

// `type` must describe the member that really lives at `address`: the casts below trust it and
// cannot check it.
bool FieldValues::Read(const FieldType& type, const DataValue& v, void* address, std::string& error) {
    switch (type.kind) {
        case FieldKind::Int: {
            // A number written with a fraction part still counts when that part is zero: 3.0 is
            // taken as 3, while 3.5 is refused.
            bool whole = v.type == Type::Int || (v.type == Type::Float && std::floor(v.number) == v.number);
            // The range is tested on the double before the cast, because casting a double outside
            // the range of int is undefined. An infinity passes the floor test above and is
            // stopped here.
            if (!whole || v.number < std::numeric_limits<int>::min() || v.number > std::numeric_limits<int>::max()) {
                error = v.isNumber() ? "expected a whole number that fits an int, not " + std::to_string(v.number)
                                     : std::string("expected a whole number, not a ") + v.TypeName();
                return false;
            }
            *static_cast<int*>(address) = static_cast<int>(v.number);
            return true;
        }
        case FieldKind::Float:
            if (!v.isNumber()) {
                error = std::string("expected a number, not a ") + v.TypeName();
                return false;
            }
            *static_cast<float*>(address) = static_cast<float>(v.number);
            return true;
        case FieldKind::Bool:
            if (v.type != Type::Bool) {
                error = std::string("expected true or false, not a ") + v.TypeName();
                return false;
            }
            *static_cast<bool*>(address) = v.boolean;
            return true;
        case FieldKind::String:
            if (v.type != Type::String) {
                error = std::string("expected a string, not a ") + v.TypeName();
                return false;
            }
            *static_cast<std::string*>(address) = v.text;
            return true;
        case FieldKind::Enum: {
            const EnumInfo& info = *type.enumInfo;
            // Tested before the value itself, so that a missing registration is reported as such
            // and not as a wrong name with an empty list of choices.
            if (info.values.empty()) {
                error = "the field's enum type has no registered values (ENG_ENUM is missing)";
                return false;
            }
            int value = 0;
            if (v.type != Type::String) {
                error = "expected a value name of enum " + info.name + " (" + info.ValueList() + "), not a " + v.TypeName();
                return false;
            }
            if (!info.Parse(v.text, value)) {
                error = "'" + v.text + "' is not a value of enum " + info.name + " (" + info.ValueList() + ")";
                return false;
            }
            // Stored through setEnum, which casts to the real enum type; an enum may be narrower
            // than int, and writing a whole int at `address` would then run over its neighbours.
            type.setEnum(address, value);
            return true;
        }
        case FieldKind::Vector2: {
            float f[2];
            if (!ReadFloats(v, 2, f, error)) return false;
            *static_cast<Vector2*>(address) = Vector2(f[0], f[1]);
            return true;
        }
        case FieldKind::Vector3: {
            float f[3];
            if (!ReadFloats(v, 3, f, error)) return false;
            *static_cast<Vector3*>(address) = Vector3(f[0], f[1], f[2]);
            return true;
        }
        case FieldKind::Vector4: {
            float f[4];
            if (!ReadFloats(v, 4, f, error)) return false;
            *static_cast<Vector4*>(address) = Vector4(f[0], f[1], f[2], f[3]);
            return true;
        }
        case FieldKind::Color: return ReadColor(v, *static_cast<Color*>(address), error);
        case FieldKind::Curve: return ReadCurve(v, *static_cast<AnimationCurve*>(address), error);
        case FieldKind::Template: {
            auto* t = static_cast<Template*>(address);
            // Null and empty text both mean no prefab, so they clear the path without trying to
            // resolve it.
            if (v.type == Type::Null || (v.type == Type::String && v.text.empty())) {
                t->path.clear();
                return true;
            }
            if (v.type != Type::String) {
                error = std::string("expected a prefab file name (a string), not a ") + v.TypeName();
                return false;
            }
            // The resolved path is dropped: resolving only checks the name. The member keeps the
            // text from the file, so Write gives back the same text.
            std::string full;
            if (!Content::Resolve(v.text, full, error)) return false;
            t->path = v.text;
            return true;
        }
        default: error = "internal: " + type.Describe() + " is not read here"; return false;
    }
}

// The last nullptr becomes an empty RefWriter, which tests false in the full Write.
DataValue FieldValues::Write(const FieldType& type, const void* address) { return Write(type, address, nullptr, nullptr); }

bool FieldValues::IsDefault(const FieldType& type, const void* address, const void* defaults) {
    // References are judged by their target alone and lists of references by their size;
    // `defaults` is not looked at for either.
    if (type.isRef()) return type.getRef(address) == nullptr;
    if (type.kind == FieldKind::List && type.element->isRef()) return type.size(address) == 0;
    // Without defaults the answer is false, so the value gets written. For records and lists of
    // records, `equals` compares the registered fields and needs no operator==.
    return defaults && type.equals(address, defaults);
}

DataValue FieldValues::Write(const FieldType& type, const void* address, const void* defaults, const RefWriter& refs) {
    DataValue v;
    if (type.isRef()) return refs ? refs(type, address) : v;
    if (type.kind == FieldKind::List) {
        v.type = Type::Array;
        // The const is cast away only because FieldType::at takes a mutable pointer; the items are
        // just read.
        void* list = const_cast<void*>(address);
        // Each item stands alone: a record item is read back from its type's defaults.
        for (size_t i = 0, n = type.size(list); i < n; ++i) v.items.push_back(Write(*type.element, type.at(list, i), nullptr, refs));
        return v;
    }
    if (type.kind == FieldKind::Record) {
        v.type = Type::Object;
        // The base is handed down with the recursion: a nested record is compared with its own
        // part of the enclosing defaults, and its type's defaults serve only when none were given.
        const void* base = defaults ? defaults : type.record->defaults();
        for (const RecordField& f : type.record->fields()) {
            // A nested record equal to its part of the base is skipped whole; one that differs is
            // written with just the differing fields.
            if (IsDefault(*f.type, f.In(address), f.In(base))) continue;
            v.members.emplace_back(f.name, Write(*f.type, f.In(address), f.In(base), refs));
        }
        return v;
    }
    switch (type.kind) {
        case FieldKind::Int:
            v.type = Type::Int;
            // Both forms are set: the JSON writer prints `integer`, while Read looks at `number`.
            v.integer = *static_cast<const int*>(address);
            v.number = static_cast<double>(v.integer);
            break;
        case FieldKind::Float: v = Number(*static_cast<const float*>(address)); break;
        case FieldKind::Bool:
            v.type = Type::Bool;
            v.boolean = *static_cast<const bool*>(address);
            break;
        case FieldKind::String:
            v.type = Type::String;
            v.text = *static_cast<const std::string*>(address);
            break;
        case FieldKind::Enum: {
            int value = type.getEnum(address);
            const char* name = type.enumInfo->NameOf(value);
            if (name) {
                v.type = Type::String;
                v.text = name;
            } else {
                v.type = Type::Int;  // an unnamed value is written as its number, so it is not lost
                v.integer = value;
                v.number = value;
            }
            break;
        }
        case FieldKind::Vector2: {
            auto& x = *static_cast<const Vector2*>(address);
            v = Floats({x.x, x.y});
            break;
        }
        case FieldKind::Vector3: {
            auto& x = *static_cast<const Vector3*>(address);
            v = Floats({x.x, x.y, x.z});
            break;
        }
        case FieldKind::Vector4: {
            auto& x = *static_cast<const Vector4*>(address);
            v = Floats({x.x, x.y, x.z, x.w});
            break;
        }
        case FieldKind::Color: {
            auto& c = *static_cast<const Color*>(address);
            // Written as four floats and not as hex text, which has only 256 steps for each
            // channel.
            v = Floats({c.r, c.g, c.b, c.a});
            break;
        }
        case FieldKind::Curve: {
            v.type = Type::Array;
            // Tangents are left out only when both are zero: a key 0, 1, 0, 0 becomes [0, 1], but
            // 0, 1, 0, 2 needs all four items because the position in the array tells what each
            // number is.
            for (auto& k : static_cast<const AnimationCurve*>(address)->keys)
                v.items.push_back(k.inTangent == 0 && k.outTangent == 0 ? Floats({k.time, k.value})
                                                                        : Floats({k.time, k.value, k.inTangent, k.outTangent}));
            break;
        }
        case FieldKind::Template:
            v.type = Type::String;
            v.text = static_cast<const Template*>(address)->path;
            break;
        default: break;  // references, lists and records are written above
    }
    return v;
}

std::string FieldValues::FieldList(const ComponentInfo& info) {
    std::string out;
    // The separator goes in only once there is a name before it, so speed and dust give "fields
    // speed, dust".
    for (auto& f : info.fields()) out += (out.empty() ? "" : ", ") + f.name;
    return out.empty() ? "no registered fields" : "fields " + out;
}

}  // namespace eng
