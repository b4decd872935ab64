#pragma once

#include "game_core/vocabulary/enum_table.h"

namespace Enums {

// The kind of a customer's level.
enum class LevelType : int {
    Custom = 0,          // a parlour visit: activities one after the other, each with its tool
    NailArt = 1,         // base paint, then stencil layers painted with the brush
    TimeManagement = 2,  // defined but never played
};

inline constexpr std::array<EnumEntry<LevelType>, 3> kLevelTypeNames{{
    {LevelType::Custom, "Custom"},
    {LevelType::NailArt, "NailArt"},
    {LevelType::TimeManagement, "TimeManagement"},
}};

inline std::string EnumName(LevelType value) { return NameOrNumber(kLevelTypeNames, value); }
inline std::optional<LevelType> ParseLevelType(std::string_view name) { return FindEnumValue(kLevelTypeNames, name); }

}  // namespace Enums
