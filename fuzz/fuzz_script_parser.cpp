// Script files come from users: no input may crash the parser.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const App::ScriptParseResult parsed = App::ParseScript(text, "fuzz.txt");
    // The event check a run makes next, against a few of the game's names.
    static const std::vector<std::string> events = {"OnCustomerSatDown", "OnGameStarted", "OnLevelStarted"};
    static const std::vector<std::string> raisable = {"OnCustomerSatDown"};
    App::CheckScriptEvents(parsed.commands, "fuzz.txt", events, raisable);
    return 0;
}
