#pragma once
#include <string>
#include <string_view>

namespace eng {

/// The content folder: build list, project settings, scenes and prefabs.
/// Every file name found in content is taken relative to it and can never
/// reach outside it.
class Content {
public:
    /// Uses `dir` as the content root from now on; forgets cached prefabs.
    static void SetRoot(std::string dir);
    /// The content root; "content" (in the working folder) until set.
    static std::string Root();

    /// Full path of a content file named relative to the root ("prefabs/Lump.json").
    /// Refused, with `error` set, when the name is absolute, climbs above the
    /// root with "..", or leads outside it through a link.
    static bool Resolve(std::string_view relativePath, std::string& fullPath, std::string& error);
    /// Reads a whole content file; false with `error` set when it cannot.
    static bool ReadFile(std::string_view relativePath, std::string& bytes, std::string& error);
};

}  // namespace eng
