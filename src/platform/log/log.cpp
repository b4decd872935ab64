/*
 * Passes log lines to the registered captures and, at or above a threshold, to stderr. Captures
 * add and remove themselves in their constructor and destructor, and Log::Write walks that list
 * under one global lock. Each capture guards its own lines with a second lock.
 */
#include "platform/log/log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace np {
namespace {

// Relaxed ordering is enough because the threshold guards no other data; a thread may briefly
// filter by the old value.
std::atomic<LogLevel> g_threshold{LogLevel::Warning};

// One lock for the capture list and for stderr, so lines from different threads never
// interleave mid-line and a capture cannot die while a line is being handed to it.
std::mutex& SinkMutex() {
    static std::mutex mutex;
    return mutex;
}

// Being a function-local static, the list is built on first use, so a capture made during static
// initialisation finds it ready.
std::vector<LogCapture*>& Captures() {
    static std::vector<LogCapture*> captures;
    return captures;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

// Locks are taken in the order sink mutex, then the capture's mutex_ inside Append. Code holding a
// capture's mutex_ must therefore not log, or two threads could deadlock.
void Log::Write(LogLevel level, const std::string& text) {
    std::lock_guard lock(SinkMutex());
    for (LogCapture* capture : Captures()) capture->Append(level, text);
    if (level >= g_threshold.load(std::memory_order_relaxed)) {
        std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), text.c_str());
    }
}

void Log::SetThreshold(LogLevel level) { g_threshold.store(level, std::memory_order_relaxed); }

LogLevel Log::Threshold() { return g_threshold.load(std::memory_order_relaxed); }

LogCapture::LogCapture() {
    std::lock_guard lock(SinkMutex());
    Captures().push_back(this);
}

LogCapture::~LogCapture() {
    std::lock_guard lock(SinkMutex());
    auto& captures = Captures();
    captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

bool LogCapture::Contains(LogLevel level, const std::string& substring) const {
    std::lock_guard lock(mutex_);
    return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& line) {
        return line.level == level && line.text.find(substring) != std::string::npos;
    });
}

std::vector<LogLine> LogCapture::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

void LogCapture::Append(LogLevel level, const std::string& text) {
    std::lock_guard lock(mutex_);
    lines_.push_back({level, text});
}

}  // namespace np
