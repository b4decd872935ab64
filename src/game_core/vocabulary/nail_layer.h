/*
 * Numbers the layers of a nail set and converts them to and from text through one table, which
 * both EnumName and ParseNailLayer search from the top.
 */
#pragma once

#include "game_core/vocabulary/enum_table.h"

namespace Enums {

// The layers of a nail set, one object per purpose.
enum class NailLayer : int {
    PaintableBase = 0,
    RemovableBase = 1,
    FilingLayer = 2,
    CuttingLayer = 3,
    MarkingLayer = 4,
    DummyNail = 5,
    CuticleLayer = 6,
    WornOffPolishLayer = 7,
};

// Rows are matched by value, not by position, so their order does not affect a lookup.
inline constexpr std::array<EnumEntry<NailLayer>, 8> kNailLayerNames{{
    {NailLayer::PaintableBase, "PaintableBase"},
    {NailLayer::RemovableBase, "RemovableBase"},
    {NailLayer::FilingLayer, "FilingLayer"},
    {NailLayer::CuttingLayer, "CuttingLayer"},
    {NailLayer::MarkingLayer, "MarkingLayer"},
    {NailLayer::DummyNail, "DummyNail"},
    {NailLayer::CuticleLayer, "CuticleLayer"},
    {NailLayer::WornOffPolishLayer, "WornOffPolishLayer"},
}};

// A number outside 0 to 7 prints as digits: 8 gives "8", which ParseNailLayer does not accept
// back.
inline std::string EnumName(NailLayer value) { return NameOrNumber(kNailLayerNames, value); }
inline std::optional<NailLayer> ParseNailLayer(std::string_view name) { return FindEnumValue(kNailLayerNames, name); }

}  // namespace Enums
