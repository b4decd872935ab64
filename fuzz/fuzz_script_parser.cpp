// Script files come from users: no input may crash the parser.
#include <cstdint>
#include <string_view>

#include "app/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    App::ParseScript(text, "fuzz.txt");
    return 0;
}
