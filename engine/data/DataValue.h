#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace eng {

/// A value read from a data file, kept apart from the JSON library so that
/// parsed scenes can travel between threads and headers stay light.
struct DataValue {
    enum class Type { Null, Bool, Int, Float, String, Array, Object };

    // Out of line, so that the lists of DataValue inside are only made once the
    // type is complete (clang, which builds the fuzz targets, insists).
    DataValue();
    ~DataValue();
    DataValue(const DataValue&);
    DataValue(DataValue&&) noexcept;
    DataValue& operator=(const DataValue&);
    DataValue& operator=(DataValue&&) noexcept;

    Type type = Type::Null;
    bool boolean = false;
    int64_t integer = 0;
    double number = 0;  ///< set for Int and Float
    std::string text;
    std::vector<DataValue> items;                            ///< Array
    std::vector<std::pair<std::string, DataValue>> members;  ///< Object, in file order

    bool isNumber() const { return type == Type::Int || type == Type::Float; }
    /// Member by key, or null.
    const DataValue* Find(const std::string& key) const;
    /// "number", "string", "array", ... for messages.
    const char* TypeName() const;
};

}  // namespace eng
