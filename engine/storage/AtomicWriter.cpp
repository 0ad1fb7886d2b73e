#include "engine/storage/AtomicWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>

namespace eng {
namespace {

std::string SystemError(const std::string& what, const std::string& path) { return what + " '" + path + "': " + std::strerror(errno); }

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

std::mutex& HookMutex() {
    static std::mutex m;
    return m;
}

std::function<void(const std::string&)>& AfterWriteHook() {
    static std::function<void(const std::string&)> hook;
    return hook;
}

}  // namespace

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
    std::string temp = path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter++);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = SystemError("cannot create", temp);
        return false;
    }
    // The data must be on disk before the rename makes it the file; metadata can follow.
    bool ok = WriteAll(fd, bytes) && ::fdatasync(fd) == 0;
    if (!ok) error = SystemError("cannot write", temp);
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
