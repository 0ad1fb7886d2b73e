#pragma once
#include <string>

namespace eng {

/// Whole-file writes that never leave a half-written file behind: the new
/// content goes to a temporary file beside the target, which is then renamed
/// over it. Missing parent folders are created.
class AtomicFile {
public:
    /// Replaces `path` with `content`; on failure `error` says why and the old file stays.
    static bool Write(const std::string& path, const std::string& content, std::string& error);
    /// Replaces `path` with its old content plus `line` and a newline.
    static bool AppendLine(const std::string& path, const std::string& line, std::string& error);
};

}  // namespace eng
