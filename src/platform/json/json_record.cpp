#include "platform/json/json_record.h"

#include <algorithm>

namespace np::json_detail {

// "[json.exception.parse_error.101] parse error at line 1, column 2: ..." loses its library
// prefix, and any newline quoted from the input becomes a space, so the message stays one line.
std::string OneLine(std::string text) {
    if (text.rfind("[json.exception.", 0) == 0) {
        if (auto end = text.find("] "); end != std::string::npos) text.erase(0, end + 2);
    }
    std::replace_if(text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    return text;
}

}  // namespace np::json_detail
