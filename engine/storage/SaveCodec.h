#pragma once
// How each value type is stored in a save file. Scalars, vectors, the
// quaternion, colours, float grids, and lists of plain records: a record type
// lists its fields once in a Visit member, in declaration order:
//
//   struct MySaveObjects {
//       std::string name; eng::Vector3 pos; eng::Quaternion rot; bool active = false;
//       template <class V> void Visit(V& v) { v("name", name); v("pos", pos); v("rot", rot); v("active", active); }
//   };
//
// Record fields are stored by name, so a record type may gain or lose fields
// between versions of the game: unknown fields are skipped, missing ones keep
// their defaults.
#include <concepts>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Limits.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/core/Vector4.h"
#include "engine/storage/ByteReader.h"
#include "engine/storage/ByteWriter.h"
#include "engine/storage/FloatGrid.h"

namespace eng {

/// The stored type of a saved value; part of the file format, so never renumber.
enum class SaveType : uint8_t {
    Int = 1,
    Float = 2,
    Bool = 3,
    String = 4,
    Vector2 = 5,
    Vector3 = 6,
    Vector4 = 7,
    Quaternion = 8,
    Color = 9,
    FloatGrid = 10,
    RecordList = 11,
};

/// "float grid", "list of records", ... for messages.
const char* SaveTypeName(SaveType type);

template <class T>
struct SaveCodec;

template <class T>
concept SavedScalar = requires { SaveCodec<T>::type; };

namespace detail {
template <int N, class T>
void WriteFloats(ByteWriter& w, const T& v) {
    const float* f = &v.x;
    for (int i = 0; i < N; ++i) w.F32(f[i]);
}
template <int N, class T>
bool ReadFloats(ByteReader& r, T& v) {
    float* f = &v.x;
    for (int i = 0; i < N; ++i) f[i] = r.F32();
    return !r.failed;
}
}  // namespace detail

template <>
struct SaveCodec<int> {
    static constexpr SaveType type = SaveType::Int;
    static void Write(ByteWriter& w, int v) { w.I32(v); }
    static bool Read(ByteReader& r, int& v) { return v = r.I32(), !r.failed; }
};
template <>
struct SaveCodec<float> {
    static constexpr SaveType type = SaveType::Float;
    static void Write(ByteWriter& w, float v) { w.F32(v); }
    static bool Read(ByteReader& r, float& v) { return v = r.F32(), !r.failed; }
};
template <>
struct SaveCodec<bool> {
    static constexpr SaveType type = SaveType::Bool;
    static void Write(ByteWriter& w, bool v) { w.U8(v ? 1 : 0); }
    static bool Read(ByteReader& r, bool& v) {
        uint8_t b = r.U8();
        v = b != 0;
        return !r.failed && b <= 1;
    }
};
template <>
struct SaveCodec<std::string> {
    static constexpr SaveType type = SaveType::String;
    static void Write(ByteWriter& w, const std::string& v) { w.String(v); }
    static bool Read(ByteReader& r, std::string& v) { return v = r.String(), !r.failed; }
};
template <>
struct SaveCodec<Vector2> {
    static constexpr SaveType type = SaveType::Vector2;
    static void Write(ByteWriter& w, const Vector2& v) { detail::WriteFloats<2>(w, v); }
    static bool Read(ByteReader& r, Vector2& v) { return detail::ReadFloats<2>(r, v); }
};
template <>
struct SaveCodec<Vector3> {
    static constexpr SaveType type = SaveType::Vector3;
    static void Write(ByteWriter& w, const Vector3& v) { detail::WriteFloats<3>(w, v); }
    static bool Read(ByteReader& r, Vector3& v) { return detail::ReadFloats<3>(r, v); }
};
template <>
struct SaveCodec<Vector4> {
    static constexpr SaveType type = SaveType::Vector4;
    static void Write(ByteWriter& w, const Vector4& v) { detail::WriteFloats<4>(w, v); }
    static bool Read(ByteReader& r, Vector4& v) { return detail::ReadFloats<4>(r, v); }
};
template <>
struct SaveCodec<Quaternion> {
    static constexpr SaveType type = SaveType::Quaternion;
    static void Write(ByteWriter& w, const Quaternion& v) { detail::WriteFloats<4>(w, v); }
    static bool Read(ByteReader& r, Quaternion& v) { return detail::ReadFloats<4>(r, v); }
};
template <>
struct SaveCodec<Color> {
    static constexpr SaveType type = SaveType::Color;
    static void Write(ByteWriter& w, const Color& c) {
        w.F32(c.r), w.F32(c.g), w.F32(c.b), w.F32(c.a);
    }
    static bool Read(ByteReader& r, Color& c) {
        c.r = r.F32(), c.g = r.F32(), c.b = r.F32(), c.a = r.F32();
        return !r.failed;
    }
};
template <>
struct SaveCodec<FloatGrid> {
    static constexpr SaveType type = SaveType::FloatGrid;
    // The values go in as one block: a 513 x 513 height field is a single copy each way.
    static void Write(ByteWriter& w, const FloatGrid& g) {
        w.U32(static_cast<uint32_t>(g.rows));
        w.U32(static_cast<uint32_t>(g.columns));
        w.Raw(g.values.data(), g.values.size() * sizeof(float));
    }
    static bool Read(ByteReader& r, FloatGrid& g) {
        uint32_t rows = r.U32(), columns = r.U32();
        uint64_t count = uint64_t(rows) * columns;
        // A grid with no values has no sides either; one side alone is a damaged size.
        if (r.failed || rows > limits::kMaxSavedGridSide || columns > limits::kMaxSavedGridSide || (count == 0 && (rows | columns) != 0) ||
            count * sizeof(float) != r.remaining())
            return false;
        g.rows = static_cast<int>(rows);
        g.columns = static_cast<int>(columns);
        g.values.resize(static_cast<size_t>(count));
        return r.Raw(g.values.data(), g.values.size() * sizeof(float));
    }
};

namespace detail {

struct RecordFieldWriter {
    ByteWriter& w;
    uint16_t count = 0;
    template <SavedScalar F>
    void operator()(const char* name, const F& value) {
        ByteWriter field;
        SaveCodec<F>::Write(field, value);
        w.String(name);
        w.U8(static_cast<uint8_t>(SaveCodec<F>::type));
        w.String(field.bytes);
        ++count;
    }
};

struct RecordFieldReader {
    std::map<std::string, std::pair<uint8_t, std::string_view>, std::less<>> fields;
    template <SavedScalar F>
    void operator()(const char* name, F& value) {
        auto it = fields.find(name);
        if (it == fields.end() || it->second.first != static_cast<uint8_t>(SaveCodec<F>::type)) return;
        ByteReader r(it->second.second);
        F read{};
        if (SaveCodec<F>::Read(r, read)) value = std::move(read);
    }
};

}  // namespace detail

template <class R>
concept SavedRecord = requires(R& r, detail::RecordFieldWriter& w) { r.Visit(w); };

template <SavedRecord R>
struct SaveCodec<std::vector<R>> {
    static constexpr SaveType type = SaveType::RecordList;
    static void Write(ByteWriter& w, const std::vector<R>& list) {
        w.U32(static_cast<uint32_t>(list.size()));
        for (const R& item : list) {
            ByteWriter body;
            detail::RecordFieldWriter fw{body};
            const_cast<R&>(item).Visit(fw);  // the writer only reads the fields
            w.U16(fw.count);
            w.Raw(body.bytes.data(), body.bytes.size());
        }
    }
    static bool Read(ByteReader& r, std::vector<R>& list) {
        uint32_t n = r.U32();
        if (r.failed || n > r.remaining()) return false;
        list.clear();
        list.reserve(n);
        for (uint32_t i = 0; i < n; ++i) {
            detail::RecordFieldReader fr;
            uint16_t fields = r.U16();
            for (uint16_t f = 0; f < fields && !r.failed; ++f) {
                std::string name = r.String();
                uint8_t tag = r.U8();
                uint32_t size = r.U32();
                fr.fields[name] = {tag, r.Take(size)};
            }
            if (r.failed) return false;
            R item{};
            item.Visit(fr);
            list.push_back(std::move(item));
        }
        return r.atEnd();
    }
};

}  // namespace eng
