#pragma once

#include "game_core/vocabulary/enum_table.h"

namespace Enums {

// Identity of a polish colour. The names are also the preference keys of the colour records,
// and the numbers are stored in records and compared with customer requests: Gloss_Teal was
// added last and is 21, not next to the other glosses.
enum class ColorID : int {
    None = 0,
    Gloss_Green = 1,
    Gloss_Red = 2,
    Gloss_Yellow = 3,
    Gloss_White = 4,
    Gloss_Purple = 5,
    Gloss_Orange = 6,
    Gloss_Cyan = 7,
    Gloss_Blue = 8,
    Gloss_Black = 9,
    Glitter_Orange = 10,
    Glitter_Blue = 11,
    Glitter_Red = 12,
    Glitter_Purple = 13,
    Gradient_Orange = 14,
    Gradient_Blue = 15,
    Gradient_Red = 16,
    Pattern_Blue = 17,
    Pattern_Purple = 18,
    Pattern_Pink = 19,
    Pattern_Orange = 20,
    Gloss_Teal = 21,
};

inline constexpr std::array<EnumEntry<ColorID>, 22> kColorIDNames{{
    {ColorID::None, "None"},
    {ColorID::Gloss_Green, "Gloss_Green"},
    {ColorID::Gloss_Red, "Gloss_Red"},
    {ColorID::Gloss_Yellow, "Gloss_Yellow"},
    {ColorID::Gloss_White, "Gloss_White"},
    {ColorID::Gloss_Purple, "Gloss_Purple"},
    {ColorID::Gloss_Orange, "Gloss_Orange"},
    {ColorID::Gloss_Cyan, "Gloss_Cyan"},
    {ColorID::Gloss_Blue, "Gloss_Blue"},
    {ColorID::Gloss_Black, "Gloss_Black"},
    {ColorID::Glitter_Orange, "Glitter_Orange"},
    {ColorID::Glitter_Blue, "Glitter_Blue"},
    {ColorID::Glitter_Red, "Glitter_Red"},
    {ColorID::Glitter_Purple, "Glitter_Purple"},
    {ColorID::Gradient_Orange, "Gradient_Orange"},
    {ColorID::Gradient_Blue, "Gradient_Blue"},
    {ColorID::Gradient_Red, "Gradient_Red"},
    {ColorID::Pattern_Blue, "Pattern_Blue"},
    {ColorID::Pattern_Purple, "Pattern_Purple"},
    {ColorID::Pattern_Pink, "Pattern_Pink"},
    {ColorID::Pattern_Orange, "Pattern_Orange"},
    {ColorID::Gloss_Teal, "Gloss_Teal"},
}};

inline std::string EnumName(ColorID value) { return NameOrNumber(kColorIDNames, value); }
inline std::optional<ColorID> ParseColorID(std::string_view name) { return FindEnumValue(kColorIDNames, name); }

}  // namespace Enums
