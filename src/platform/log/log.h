#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace np {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

// Name of a level as it appears on stderr: "debug", "info", "warning", "error".
const char* LogLevelName(LogLevel level);

// The game's debug log: plain text lines with a level.
//
// Lines at or above the threshold go to stderr, one line per call. The default threshold is
// Warning, so authoring notes ("Add Some Activities in Customer") and per-frame chatter stay
// out of the way of --trace and --stats output unless asked for. Safe to call from any thread.
class Log {
public:
    using Level = LogLevel;

    static void Debug(const std::string& text) { Write(LogLevel::Debug, text); }
    static void Info(const std::string& text) { Write(LogLevel::Info, text); }
    static void Warning(const std::string& text) { Write(LogLevel::Warning, text); }
    static void Error(const std::string& text) { Write(LogLevel::Error, text); }

    // Hands the line to every live LogCapture and, when at or above the threshold, to stderr.
    static void Write(LogLevel level, const std::string& text);

    static void SetThreshold(LogLevel level);
    static LogLevel Threshold();
};

struct LogLine {
    LogLevel level = LogLevel::Info;
    std::string text;

    friend bool operator==(const LogLine&, const LogLine&) = default;
};

// Records every line logged while it is alive, at every level and from every thread, whatever
// the stderr threshold. Tests use it to check what was reported. Captures may nest; each one
// sees all lines written during its own lifetime.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // True when a line of exactly this level contains `substring`.
    bool Contains(LogLevel level, const std::string& substring) const;
    // A copy of the lines so far, in the order they were written.
    std::vector<LogLine> lines() const;
    void Clear();

private:
    friend class Log;
    void Append(LogLevel level, const std::string& text);

    mutable std::mutex mutex_;
    std::vector<LogLine> lines_;
};

}  // namespace np
