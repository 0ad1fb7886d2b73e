#pragma once
#include <string_view>

namespace eng {

/// The key names the window can report (SDL's, in any case) and their common
/// spellings, so that an input script naming a key that can never be pressed
/// is refused when it is read rather than waiting for nothing.
class KeyNames {
public:
    /// True when `name` (any case, aliases such as "esc" included) is a key the window knows.
    static bool IsKnown(std::string_view name);
};

}  // namespace eng
