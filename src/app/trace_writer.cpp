/*
 * Writes raised events to a file as one JSON object per line. Open starts the file, Write formats
 * and appends a line, and the first failed write is kept in writeError_ and stops further output
 * until the next Open. The object owns its file handle: moving hands it over, and the destructor
 * closes it.
 */
#include "app/trace_writer.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <utility>

namespace App {
namespace {

std::string JsonText(const nlohmann::json& value) {
    // An indent of -1 keeps the value on one line. Invalid UTF-8 is replaced, where the default
    // handler would throw.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string TimeText(double time) {
    // JSON has no way to write infinity or NaN as a number.
    if (!std::isfinite(time)) return "null";
    // Anything that rounds to zero prints as 0.00, never -0.00.
    if (std::fabs(time) < 0.005) time = 0.0;
    char text[48];
    std::snprintf(text, sizeof text, "%.2f", time);
    return text;
}

}  // namespace

TraceWriter::~TraceWriter() { Close(); }

// The source's handle becomes null, so its destructor does not close the file that now belongs
// here.
TraceWriter::TraceWriter(TraceWriter&& other) noexcept
    : file_(std::exchange(other.file_, nullptr)),
      path_(std::move(other.path_)),
      writeError_(std::move(other.writeError_)) {}

TraceWriter& TraceWriter::operator=(TraceWriter&& other) noexcept {
    if (this != &other) {
        // The file held so far is closed first, or its handle would be lost.
        Close();
        file_ = std::exchange(other.file_, nullptr);
        path_ = std::move(other.path_);
        writeError_ = std::move(other.writeError_);
    }
    return *this;
}

void TraceWriter::Close() {
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
}

bool TraceWriter::Open(const std::string& path, std::string* error) {
    Close();
    // Clears the old failure, which would otherwise silence the new file.
    writeError_.clear();
    path_ = path;
    file_ = std::fopen(path.c_str(), "wb");
    if (file_ == nullptr) {
        if (error != nullptr) *error = path + ": cannot write the trace file: " + std::strerror(errno);
        return false;
    }
    return true;
}

std::string TraceWriter::FormatLine(int64_t frame, double time, std::string_view hub,
                                    std::string_view event, const nlohmann::json& args) {
    // Put together by hand to fix the field order and the two decimals; a default nlohmann::json
    // object would sort its keys.
    std::string line = "{\"frame\":" + std::to_string(frame);
    line += ",\"time\":" + TimeText(time);
    line += ",\"hub\":" + JsonText(std::string(hub));
    line += ",\"event\":" + JsonText(std::string(event));
    line += ",\"args\":";
    if (args.is_array()) {
        line += JsonText(args);
    } else if (args.is_null()) {
        line += "[]";
    } else {
        // args is an array in every line: null became [] above, and a single value such as 7
        // becomes [7].
        line += JsonText(nlohmann::json::array({args}));
    }
    line += '}';
    return line;
}

void TraceWriter::Write(int64_t frame, double time, std::string_view hub, std::string_view event,
                        const nlohmann::json& args) {
    if (file_ == nullptr || !writeError_.empty()) return;
    std::string line = FormatLine(frame, time, hub, event, args);
    line += '\n';
    // Flushing each line keeps the trace up to date if the program crashes, and shows a write
    // error at the event that met it.
    if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fflush(file_) != 0) {
        writeError_ = path_ + ": cannot write the trace file: " + std::strerror(errno);
    }
}

}  // namespace App
