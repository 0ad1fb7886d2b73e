/*
 * Replaces a file by writing the full content to the path plus ".tmp" and renaming that over the
 * target, so a failure before the rename leaves the old file as it was. AppendLine builds on
 * Write: it reads the old file, adds the line in memory and writes everything again, so its cost
 * grows with the file.
 */
#include "engine/services/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace eng {

namespace fs = std::filesystem;

bool AtomicFile::Write(const std::string& path, const std::string& content, std::string& error) {
    fs::path target(path);
    std::error_code ec;
    if (target.has_parent_path()) {
        fs::create_directories(target.parent_path(), ec);
        if (ec) {
            error = "cannot create folder " + target.parent_path().string() + ": " + ec.message();
            return false;
        }
    }
    std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = "cannot open " + temp + " for writing: " + std::strerror(errno);
            return false;
        }
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        // Pushes buffered bytes out now, so that a full disk shows in the check below and not at
        // close, where nobody would see it.
        out.flush();
        if (!out) {
            error = "cannot write " + temp + ": " + std::strerror(errno);
            out.close();
            fs::remove(temp, ec);
            return false;
        }
    }
    // The stream's scope has ended, so the file is closed by now; Windows, for one, can refuse to
    // rename an open file.
    fs::rename(temp, target, ec);
    if (ec) {
        // The message is built first because remove overwrites ec.
        error = "cannot replace " + path + ": " + ec.message();
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

bool AtomicFile::AppendLine(const std::string& path, const std::string& line, std::string& error) {
    std::string content;
    std::error_code ec;
    if (fs::exists(path, ec)) {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            error = "cannot read " + path + " to add to it: " + std::strerror(errno);
            return false;
        }
        std::stringstream s;
        s << in.rdbuf();
        content = s.str();
        // A line cut short by a crash of some other writer must not swallow ours.
        if (!content.empty() && content.back() != '\n') content += '\n';
    }
    content += line;
    content += '\n';
    return Write(path, content, error);
}

}  // namespace eng
