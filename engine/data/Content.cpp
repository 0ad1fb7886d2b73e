/*
 * Turns file names found in content into paths under one process-wide root, and reads those files.
 * Resolve judges the name as text first and then follows links on disk; ReadFile passes through it
 * before it opens anything. The root sits behind a mutex and is handed out as a copy, so a
 * caller's string stays valid when another thread sets a new one.
 */
#include "engine/data/Content.h"

#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include "engine/data/PrefabCache.h"

namespace eng {
namespace fs = std::filesystem;
namespace {

struct State {
    std::mutex mutex;
    std::string root = "content";
};

State& state() {
    static State s;
    return s;
}

// Compares whole path parts, so "content2/a" is not inside "content", as a plain string prefix
// test would have it. Both paths must already be in the same canonical form.
bool IsInside(const fs::path& root, const fs::path& p) {
    auto r = root.begin(), e = root.end();
    auto q = p.begin();
    for (; r != e; ++r, ++q) {
        if (r->empty()) continue;  // a trailing separator
        if (q == p.end() || *q != *r) return false;
    }
    return true;
}

}  // namespace

void Content::SetRoot(std::string dir) {
    {
        State& s = state();
        std::lock_guard lock(s.mutex);
        s.root = std::move(dir);
    }
    // Called once the lock's block has ended, because the mutex is not recursive and Root() takes
    // it too.
    PrefabCache::Clear();
}

std::string Content::Root() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.root;
}

bool Content::Resolve(std::string_view relativePath, std::string& fullPath, std::string& error) {
    std::string name(relativePath);
    if (name.empty()) {
        error = "empty file name";
        return false;
    }
    if (name.find('\0') != std::string::npos || name.find('\\') != std::string::npos) {
        error = "'" + name + "' is not a content file name (use '/' between folders)";
        return false;
    }
    fs::path rel(name);
    if (rel.is_absolute() || rel.has_root_name() || rel.has_root_directory()) {
        error = "'" + name + "' is an absolute path; content files are named relative to the content folder";
        return false;
    }
    // Looks at whole parts: "a..b" passes, while "a/../b" is refused even though it would end up
    // inside.
    for (auto& part : rel)
        if (part == "..") {
            error = "'" + name + "' climbs out with '..'; content files stay inside the content folder";
            return false;
        }
    fs::path root(Root());
    fs::path full = root / rel;
    // Links inside the content folder must not lead out of it either.
    std::error_code ec;
    // The weak form accepts a path whose tail does not exist, so a missing file still resolves.
    fs::path canonRoot = fs::weakly_canonical(root, ec);
    fs::path canonFull = ec ? fs::path() : fs::weakly_canonical(full, ec);
    if (!ec && !IsInside(canonRoot, canonFull)) {
        error = "'" + name + "' leads outside the content folder through a link";
        return false;
    }
    fullPath = full.string();
    return true;
}

bool Content::ReadFile(std::string_view relativePath, std::string& bytes, std::string& error) {
    std::string full;
    if (!Resolve(relativePath, full, error)) return false;
    std::error_code ec;
    if (!fs::is_regular_file(full, ec)) {
        error = "no such file in " + Root();
        return false;
    }
    std::ifstream in(full, std::ios::binary);
    if (!in) {
        error = "cannot be opened";
        return false;
    }
    std::ostringstream s;
    s << in.rdbuf();
    // Assigned only here, so a failed read leaves `bytes` untouched.
    bytes = s.str();
    return true;
}

}  // namespace eng
