#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

/// The value names of one registered enum, in declaration order.
struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, int>> values;

    /// Name of a value, or null when the value has none.
    const char* NameOf(int value) const;
    /// Value of a name; false when the enum has no such name.
    bool Parse(std::string_view valueName, int& out) const;
    /// "Drill, Scoop, Magnet" for messages.
    std::string ValueList() const;

    /// Adds an enum to the lookup by name (ENG_ENUM does this).
    static void Register(EnumInfo* info);
    static const EnumInfo* Find(std::string_view name);
};

/// The one EnumInfo of enum type E; filled by ENG_ENUM(E), empty otherwise.
template <class E>
EnumInfo& EnumInfoOf() {
    static EnumInfo info;
    return info;
}

}  // namespace eng
