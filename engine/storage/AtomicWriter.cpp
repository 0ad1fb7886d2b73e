/*
 * Writes a file under a temporary name, flushes it and renames it over the target, then tells an
 * optional hook. The temporary name carries the writer's PID, which lets RemoveStaleTemporaries
 * recognise leftovers of processes that have ended. The hook is shared by the whole process and
 * guarded by a mutex.
 */
#include "engine/storage/AtomicWriter.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>

namespace eng {
namespace {

// Reads errno, so it must run before another call can change it.
std::string SystemError(const std::string& what, const std::string& path) { return what + " '" + path + "': " + std::strerror(errno); }

// A write may accept fewer bytes than asked, so the loop goes on from where it stopped. On false,
// errno still holds the reason for the caller's message.
bool WriteAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

/// The PID in "NAME.tmp.PID.N", or 0 when `name` is not such a name.
pid_t TemporaryOwner(const std::string& name) {
    size_t tmp = name.rfind(".tmp.");
    if (tmp == std::string::npos) return 0;
    // Skips the five characters of ".tmp.": "a.json.tmp.412.7" leaves "412.7", so the PID is 412.
    std::string rest = name.substr(tmp + 5);
    size_t dot = rest.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == rest.size()) return 0;
    std::string pid = rest.substr(0, dot), counter = rest.substr(dot + 1);
    // Ten digits at most, so std::stoll cannot overflow.
    auto digits = [](const std::string& s) { return s.size() <= 10 && s.find_first_not_of("0123456789") == std::string::npos; };
    if (!digits(pid) || !digits(counter)) return 0;
    long long n = std::stoll(pid);
    // Zero must not pass as a PID, because kill(0, 0) addresses the caller's own process group.
    return n > 0 && n <= 0x7fffffff ? static_cast<pid_t>(n) : 0;
}

std::mutex& HookMutex() {
    static std::mutex m;
    return m;
}

std::function<void(const std::string&)>& AfterWriteHook() {
    static std::function<void(const std::string&)> hook;
    return hook;
}

}  // namespace

int AtomicWriter::RemoveStaleTemporaries(const std::string& folder) {
    namespace fs = std::filesystem;
    int removed = 0;
    std::error_code ec;
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        pid_t owner = TemporaryOwner(it->path().filename().string());
        // Files with our own PID are skipped, as another thread may be writing one now.
        if (owner == 0 || owner == ::getpid() || !it->is_regular_file(ec)) continue;
        // EPERM means the process exists but is not ours to signal: still running.
        if (::kill(owner, 0) == 0 || errno != ESRCH) continue;
        if (fs::remove(it->path(), ec)) ++removed;
    }
    return removed;
}

bool AtomicWriter::Write(const std::string& path, std::string_view bytes, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path target(path);
    if (target.has_parent_path()) {
        fs::create_directories(target.parent_path(), ec);
        if (ec) {
            error = "cannot create folder '" + target.parent_path().string() + "': " + ec.message();
            return false;
        }
    }
    // Unique per process and call, so that two writers never share a temporary file.
    static std::atomic<unsigned> counter{0};
    // The file lies in the target's folder because rename cannot move a file between file systems.
    std::string temp = path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter++);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = SystemError("cannot create", temp);
        return false;
    }
    // The data must be on disk before the rename makes it the file; metadata can follow.
    bool ok = WriteAll(fd, bytes) && ::fdatasync(fd) == 0;
    if (!ok) error = SystemError("cannot write", temp);
    // Close runs even after a failed write, but then the first error is the one kept.
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = SystemError("cannot close", temp);
    }
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        error = SystemError("cannot rename '" + temp + "' over", path);
    }
    if (!ok) ::unlink(temp.c_str());
    if (ok) {
        std::function<void(const std::string&)> hook;
        {
            // The hook is copied under the lock and called outside it, so it may itself call Write
            // or SetAfterWrite without a deadlock.
            std::lock_guard lock(HookMutex());
            hook = AfterWriteHook();
        }
        if (hook) hook(path);
    }
    return ok;
}

void AtomicWriter::SetAfterWrite(std::function<void(const std::string& path)> hook) {
    std::lock_guard lock(HookMutex());
    AfterWriteHook() = std::move(hook);
}

}  // namespace eng
