#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/ScriptCommand.h"

namespace eng {

/// A parsed input script: timed input, one command a line (the format is in
/// docs/input-scripts.md).
class InputScript {
public:
    std::string fileName;
    std::vector<ScriptCommand> commands;

    /// Parses script text; each line that does not parse adds an error
    /// "<file>:<line>: <what was expected>" and the result is false.
    static bool Parse(std::string_view text, const std::string& fileName, InputScript& out, std::vector<std::string>& errors);
    /// Reads and parses a file; a file that cannot be read is one error.
    static bool Load(const std::string& path, InputScript& out, std::vector<std::string>& errors);

    /// `text` as quoted in messages: cut to limits::kMaxQuotedScriptText characters, saying how long it was.
    static std::string Shorten(std::string_view text);
    /// Writes a number the way scripts spell it (shortest form that reads back the same).
    static std::string FormatNumber(float value);
    /// Quotes a word when it needs it (blanks, quotes, '#', a leading digit or sign).
    static std::string Quote(std::string_view word);
};

}  // namespace eng
