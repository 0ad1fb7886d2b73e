#pragma once
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Object;

enum class LogLevel { Debug, Info, Warning, Error };

/// One line written to the log.
struct LogEntry {
    LogLevel level = LogLevel::Info;
    std::string message;
    std::string context;  ///< name of the scene object the line is tied to, or empty
};

/// The engine's log: stderr, optionally a file, and listeners (tests, input
/// scripts waiting for a line). Thread-safe; listeners run on the writing thread.
class Log {
public:
    static void Info(std::string_view message, const Object* context = nullptr);
    static void Warning(std::string_view message, const Object* context = nullptr);
    static void Error(std::string_view message, const Object* context = nullptr);
    static void Debug(std::string_view message, const Object* context = nullptr);
    static void Write(LogLevel level, std::string_view message, const Object* context = nullptr);

    /// Also writes every line to this file (appending); false when it cannot be opened.
    static bool SetFile(const std::string& path);
    /// Lines below this level go to listeners only, not to stderr or the file.
    static void SetMinimumLevel(LogLevel level);
    /// Stops writing to stderr (tests keep their output short).
    static void SetQuiet(bool quiet);

    using Listener = std::function<void(const LogEntry&)>;
    /// Adds a listener; returns a token for RemoveListener.
    static int AddListener(Listener listener);
    static void RemoveListener(int token);
};

/// Captures log lines for as long as it lives; tests read `entries`.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogEntry> entries() const;
    std::vector<std::string> messages() const;
    /// True when some line contains `text`.
    bool Contains(std::string_view text) const;
    int Count(std::string_view text) const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<LogEntry> entries_;
    int token_;
};

}  // namespace eng
