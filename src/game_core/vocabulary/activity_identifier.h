/*
 * Ties each tool or choice to a stable number and a text name, converting both ways through one
 * table. A new value needs its own row there, or EnumName prints its number and parsing its name
 * fails.
 */
#pragma once

#include "game_core/vocabulary/enum_table.h"

namespace Enums {

// Which tool or choice produced a feedback moment; travels with PlayFaceExpression.
enum class ActivityIdentifier : int {
    None = 0,
    NailCutter = 1,
    Filer = 2,
    NailRemover = 3,
    NailBrush = 4,
    NailPolish = 5,
    CuticlePusher = 6,
    NailSelection = 7,
};

// The size is written by hand: a ninth row does not compile until the 8 is raised.
inline constexpr std::array<EnumEntry<ActivityIdentifier>, 8> kActivityIdentifierNames{{
    {ActivityIdentifier::None, "None"},
    {ActivityIdentifier::NailCutter, "NailCutter"},
    {ActivityIdentifier::Filer, "Filer"},
    {ActivityIdentifier::NailRemover, "NailRemover"},
    {ActivityIdentifier::NailBrush, "NailBrush"},
    {ActivityIdentifier::NailPolish, "NailPolish"},
    {ActivityIdentifier::CuticlePusher, "CuticlePusher"},
    {ActivityIdentifier::NailSelection, "NailSelection"},
}};

// A value without a row comes out as digits, so 9 gives "9".
inline std::string EnumName(ActivityIdentifier value) { return NameOrNumber(kActivityIdentifierNames, value); }
// Matching is exact and case-sensitive: "Filer" gives 2, "filer" gives nullopt.
inline std::optional<ActivityIdentifier> ParseActivityIdentifier(std::string_view name) {
    return FindEnumValue(kActivityIdentifierNames, name);
}

}  // namespace Enums
