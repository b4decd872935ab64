// Stored records may be damaged: reading any text must leave a record usable.
#include <cstdint>
#include <string>

#include "game_flow/progress/game_setting_data.h"
#include "nail_model/nail_colors_data.h"
#include "platform/json/json_record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    GameLoop::GameSettingData progress;
    np::OverwriteFromJsonText(progress, text, &error);
    NailArt::NailColorsData colour;
    np::OverwriteFromJsonText(colour, text, &error);
    // Whatever was read must serialise again.
    (void)np::ToJsonText(progress);
    (void)np::ToJsonText(colour);
    return 0;
}
