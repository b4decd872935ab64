/*
 * Names the three ways a tween can repeat and converts them to and from text through one table.
 */
#pragma once

#include "game_core/vocabulary/enum_table.h"

namespace Enums {

// How a tween helper repeats.
enum class TweenType : int {
    Once = 0,
    Loop = 1,
    PingPong = 2,
};

inline constexpr std::array<EnumEntry<TweenType>, 3> kTweenTypeNames{{
    {TweenType::Once, "Once"},
    {TweenType::Loop, "Loop"},
    {TweenType::PingPong, "PingPong"},
}};

inline std::string EnumName(TweenType value) { return NameOrNumber(kTweenTypeNames, value); }
// An unknown name gives nullopt, not Once, so the caller chooses the fallback.
inline std::optional<TweenType> ParseTweenType(std::string_view name) { return FindEnumValue(kTweenTypeNames, name); }

}  // namespace Enums
