/*
 * Holds the process-wide list of content file checks and turns what a loader logs into data
 * problems. Checks arrive from static initialisers, and All hands out a copy so that callers run
 * them without holding the lock.
 */
#include "engine/data/ContentChecks.h"

#include <mutex>
#include <thread>

#include "engine/core/Log.h"

namespace eng {
namespace {

struct Registry {
    std::mutex mutex;
    std::vector<ContentFileCheck> checks;
};

// Made on first use, so registration works whichever source file is initialised first.
Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

bool ContentChecks::Register(ContentFileCheck check) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.checks.push_back(check);
    return true;
}

std::vector<ContentFileCheck> ContentChecks::All() {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    return r.checks;
}

void ContentChecks::CaptureLog(const std::string& file, const std::function<void()>& load, DataProblems& problems) {
    std::mutex mutex;
    std::vector<std::string> lines;
    const std::thread::id self = std::this_thread::get_id();
    int token = Log::AddListener([&](const LogEntry& e) {
        // Entries that another thread logs while `load` runs do not concern this file.
        if (e.level < LogLevel::Warning || std::this_thread::get_id() != self) return;
        std::lock_guard lock(mutex);
        lines.push_back(e.message);
    });
    load();
    Log::RemoveListener(token);
    std::lock_guard lock(mutex);
    for (auto& line : lines) problems.push_back({file, "", "", "", line});
}

}  // namespace eng
