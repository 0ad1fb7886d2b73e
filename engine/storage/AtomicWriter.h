#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace eng {

/// Replaces whole files so that a crash or power loss leaves either the old
/// content or the new, never a mix: the bytes go to a temporary file beside
/// the target, are flushed to disk and then renamed over it.
class AtomicWriter {
public:
    /// Replaces `path` with `bytes`, creating missing parent folders; on
    /// failure `error` says why and the old file stays as it was.
    static bool Write(const std::string& path, std::string_view bytes, std::string& error);
    /// Removes the temporary files that writes in `folder` left when their
    /// process was killed ("NAME.tmp.PID.N" of a process no longer running);
    /// those of running processes (another copy of the game) stay. Returns how many went.
    static int RemoveStaleTemporaries(const std::string& folder);

    /// Called with the path after every successful write; the browser build
    /// uses it to copy the saves into the page's lasting storage. One hook;
    /// an empty function removes it.
    static void SetAfterWrite(std::function<void(const std::string& path)> hook);
};

}  // namespace eng
