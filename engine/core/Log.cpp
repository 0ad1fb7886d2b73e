/*
 * Formats log lines and sends them to stderr, an optional file and registered listeners. The level
 * shortcuts funnel into one write call, which builds the entry, prints it under the shared mutex
 * and then hands it to a copy of the listener map. LogCapture is itself such a listener: it
 * registers on construction, collects entries under its own mutex and unregisters by token on
 * destruction.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <fstream>
#include <map>

#include "engine/core/Object.h"

namespace eng {
namespace {

struct LogState {
    std::mutex mutex;
    std::ofstream file;
    LogLevel minimum = LogLevel::Info;
    bool quiet = false;
    std::map<int, Log::Listener> listeners;
    int nextToken = 1;
};

LogState& State() {
    static LogState* state = new LogState();  // outlives every static destructor that may log
    return *state;
}

const char* LevelTag(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

}  // namespace

void Log::Info(std::string_view m, const Object* c) { Write(LogLevel::Info, m, c); }
void Log::Warning(std::string_view m, const Object* c) { Write(LogLevel::Warning, m, c); }
void Log::Error(std::string_view m, const Object* c) { Write(LogLevel::Error, m, c); }
void Log::Debug(std::string_view m, const Object* c) { Write(LogLevel::Debug, m, c); }

void Log::Write(LogLevel level, std::string_view message, const Object* context) {
    // The context's name is copied, so a listener can keep the entry after the object is gone.
    LogEntry entry{level, std::string(message), context ? context->name() : std::string()};
    std::map<int, Listener> listeners;
    {
        LogState& s = State();
        std::lock_guard lock(s.mutex);
        if (level >= s.minimum) {
            std::string line = std::string("[") + LevelTag(level) + "] " + entry.message;
            if (!entry.context.empty()) line += " (" + entry.context + ")";
            if (!s.quiet) std::fprintf(stderr, "%s\n", line.c_str());
            // Flushing each line hands it to the system at once, so it is not lost in the stream's
            // buffer if the process crashes.
            if (s.file.is_open()) s.file << line << '\n' << std::flush;
        }
        // With the map copied, a listener may add or remove listeners without deadlocking on the
        // mutex or upsetting the loop; such changes count from the next Write.
        listeners = s.listeners;
    }
    // Listeners run outside the lock so that they may log themselves.
    for (auto& [token, listener] : listeners) listener(entry);
}

bool Log::SetFile(const std::string& path) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // The old file is closed first, so a failed open leaves file output off. An empty path just
    // turns it off and counts as success.
    if (s.file.is_open()) s.file.close();
    if (path.empty()) return true;
    s.file.open(path, std::ios::app);
    return s.file.is_open();
}

void Log::SetMinimumLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().minimum = level;
}

void Log::SetQuiet(bool quiet) {
    std::lock_guard lock(State().mutex);
    State().quiet = quiet;
}

int Log::AddListener(Listener listener) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    int token = s.nextToken++;
    s.listeners[token] = std::move(listener);
    return token;
}

void Log::RemoveListener(int token) {
    std::lock_guard lock(State().mutex);
    State().listeners.erase(token);
}

LogCapture::LogCapture() {
    token_ = Log::AddListener([this](const LogEntry& e) {
        std::lock_guard lock(mutex_);
        entries_.push_back(e);
    });
}

LogCapture::~LogCapture() { Log::RemoveListener(token_); }

std::vector<LogEntry> LogCapture::entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

std::vector<std::string> LogCapture::messages() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (auto& e : entries_) out.push_back(e.message);
    return out;
}

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

// Counts matching entries, not occurrences: a message holding the text twice adds one.
int LogCapture::Count(std::string_view text) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (auto& e : entries_)
        if (e.message.find(text) != std::string::npos) ++n;
    return n;
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

}  // namespace eng
