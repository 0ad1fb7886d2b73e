#pragma once
#include <string>

#include "engine/data/DataProblem.h"
#include "engine/data/DataValue.h"

namespace eng {

/// JSON text to and from DataValue; the one place of the data layer that
/// knows the JSON library.
class JsonText {
public:
    /// Parses `text`; on malformed JSON adds "file: line L, column C: ..." and returns false.
    static bool Parse(const std::string& text, const std::string& file, DataValue& out, DataProblems& problems);
    /// Writes `value` indented by two spaces, keys in the order they stand, ending in a newline.
    static std::string Write(const DataValue& value);
};

}  // namespace eng
