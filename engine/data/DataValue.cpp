/*
 * Gives DataValue its member-wise copies and moves, so a copy duplicates the whole tree below it,
 * along with its lookup by key and type names for messages.
 */
#include "engine/data/DataValue.h"

namespace eng {

DataValue::DataValue() = default;
DataValue::~DataValue() = default;
DataValue::DataValue(const DataValue&) = default;
DataValue::DataValue(DataValue&&) noexcept = default;
DataValue& DataValue::operator=(const DataValue&) = default;
DataValue& DataValue::operator=(DataValue&&) noexcept = default;

// Scans in file order, so the first of two equal keys wins. The pointer leads into `members` and
// lasts only while that list is unchanged.
const DataValue* DataValue::Find(const std::string& key) const {
    for (auto& [k, v] : members)
        if (k == key) return &v;
    return nullptr;
}

const char* DataValue::TypeName() const {
    switch (type) {
        case Type::Null: return "null";
        case Type::Bool: return "boolean";
        case Type::Int: return "whole number";
        case Type::Float: return "number";
        case Type::String: return "string";
        case Type::Array: return "array";
        case Type::Object: return "object";
    }
    return "?";
}

}  // namespace eng
