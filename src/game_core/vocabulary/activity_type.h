#pragma once

#include "game_core/vocabulary/enum_table.h"

namespace Enums {

// The kind of nail activity a customer requests. The numbers are stored in authored data
// and compared by number, so they never change.
enum class ActivityType : int {
    NailPainting = 0,
    NailPaintRemoving = 1,
    NailFiling = 2,
    NailCutting = 3,
    CuticleRemoving = 4,
    NailArt_ShapeSelection = 5,
    NailArt_StencilSelection = 6,
    NailArtBasePaint = 7,
    NailShapeSelection = 8,  // authored data only; nothing plays it
};

inline constexpr std::array<EnumEntry<ActivityType>, 9> kActivityTypeNames{{
    {ActivityType::NailPainting, "NailPainting"},
    {ActivityType::NailPaintRemoving, "NailPaintRemoving"},
    {ActivityType::NailFiling, "NailFiling"},
    {ActivityType::NailCutting, "NailCutting"},
    {ActivityType::CuticleRemoving, "CuticleRemoving"},
    {ActivityType::NailArt_ShapeSelection, "NailArt_ShapeSelection"},
    {ActivityType::NailArt_StencilSelection, "NailArt_StencilSelection"},
    {ActivityType::NailArtBasePaint, "NailArtBasePaint"},
    {ActivityType::NailShapeSelection, "NailShapeSelection"},
}};

inline std::string EnumName(ActivityType value) { return NameOrNumber(kActivityTypeNames, value); }
inline std::optional<ActivityType> ParseActivityType(std::string_view name) {
    return FindEnumValue(kActivityTypeNames, name);
}

}  // namespace Enums
