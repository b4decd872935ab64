#pragma once

#include "game_core/vocabulary/enum_table.h"

namespace Enums {

// How the HUD's colour panel behaves (the A/B variable ab_color_panel_always_visible).
// A remote value outside 0..2 is kept as it comes; readers then take their otherwise-case,
// which is why this is an int-backed enum that may hold any number.
enum class NailPolishColorSelection : int {
    Once = 0,
    Always = 1,
    AutoHide = 2,
};

inline constexpr std::array<EnumEntry<NailPolishColorSelection>, 3> kNailPolishColorSelectionNames{{
    {NailPolishColorSelection::Once, "Once"},
    {NailPolishColorSelection::Always, "Always"},
    {NailPolishColorSelection::AutoHide, "AutoHide"},
}};

// "Once", "Always", "AutoHide", or the bare number for any other value.
inline std::string EnumName(NailPolishColorSelection value) {
    return NameOrNumber(kNailPolishColorSelectionNames, value);
}

}  // namespace Enums
