#pragma once
#include <functional>
#include <string>

#include "engine/data/DataValue.h"
#include "engine/data/FieldType.h"

namespace eng {

class ComponentInfo;

/// Conversions between data file values and field members of every plain
/// kind (not references, which need the objects; lists go item by item).
///
/// Files write: numbers, true/false, strings; enums and eases by value name;
/// vectors as [x, y(, z(, w))]; colours as [r, g, b(, a)] or "#RRGGBB(AA)";
/// curves as [[time, value(, inTangent, outTangent)], ...]; templates as the
/// prefab's path under the content root; records as an object of their fields
/// by name, those at their defaults left out.
class FieldValues {
public:
    /// Stores `v` into the member at `address`; false with `error` set when `v` does not fit.
    static bool Read(const FieldType& type, const DataValue& v, void* address, std::string& error);
    /// How the scene writer turns a reference into its path.
    using RefWriter = std::function<DataValue(const FieldType& type, const void* address)>;

    /// The file form of the member at `address`; references are written as null.
    static DataValue Write(const FieldType& type, const void* address);
    /// The file form of the member at `address`: a record leaves out the fields
    /// equal to those of `defaults` (null: its type's own defaults), references
    /// go through `refs` (null: written as null).
    static DataValue Write(const FieldType& type, const void* address, const void* defaults, const RefWriter& refs);
    /// True when the member need not be written: a reference or list of them
    /// when empty, anything else when equal to `defaults` (never without them).
    static bool IsDefault(const FieldType& type, const void* address, const void* defaults);
    /// "speed, dust, curve" for messages.
    static std::string FieldList(const ComponentInfo& info);
};

}  // namespace eng
