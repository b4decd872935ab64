#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace App {

// Writes raised hub events as JSON lines, one object per event, keys in this order:
//   {"frame":812,"time":13.53,"hub":"game","event":"OnActivityStarted","args":["NailPolishRemover",1]}
// time is game seconds with exactly two decimals. Every line is flushed as it is written,
// so the trace survives a crash of the game.
class TraceWriter {
public:
    TraceWriter() = default;
    ~TraceWriter();
    TraceWriter(TraceWriter&& other) noexcept;
    TraceWriter& operator=(TraceWriter&& other) noexcept;
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;

    // Creates (or empties) the file. On failure returns false and sets *error to one line
    // naming the path and the system's reason; the caller exits with status 2.
    bool Open(const std::string& path, std::string* error);
    bool IsOpen() const { return file_ != nullptr; }

    // args should be a JSON array; null is written as [] and any other single value as a
    // one-element array. Texts that are not valid UTF-8 get U+FFFD rather than stopping the game.
    // Does nothing when not open.
    void Write(int64_t frame, double time, std::string_view hub, std::string_view event,
               const nlohmann::json& args);

    // The first write failure (e.g. the disk is full), naming the path; empty while all is well.
    // Lines after a failure are dropped.
    const std::string& WriteError() const { return writeError_; }

    // The line Write would emit, without the newline.
    static std::string FormatLine(int64_t frame, double time, std::string_view hub,
                                  std::string_view event, const nlohmann::json& args);

private:
    void Close();

    std::FILE* file_ = nullptr;
    std::string path_;
    std::string writeError_;
};

}  // namespace App
