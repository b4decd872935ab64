#pragma once

#include <array>
#include <string_view>

namespace GameLoop {

// Every template name the authored content refers to. The game registers a template under each
// of these names before it loads the content; loading fails on any name it cannot find.
// Keep in step with content/README.md (a test checks this list against the content).
inline constexpr std::array<std::string_view, 35> kContentTemplateNames{
    // tools
    "Tool.NailCutter", "Tool.NailFiler", "Tool.NailPolish", "Tool.NailPolishRemover", "Tool.CuticlePusher",
    "Tool.NailArtBrush",
    // nail sets, one per shape
    "NailSet.Simple", "NailSet.Square", "NailSet.Squoval", "NailSet.Stiletto",
    // customer models
    "Customer.Ordinary.A", "Customer.Ordinary.B", "Customer.Ordinary.C", "Customer.Ordinary.D",
    "Customer.Ordinary.E", "Customer.Ordinary.F", "Customer.Vip.A", "Customer.Vip.B", "Customer.Vip.C",
    // stencil models
    "Stencil.Hearts", "Stencil.Stars", "Stencil.Dots", "Stencil.TwinkleDots", "Stencil.PolkaDots", "Stencil.Leaves", "Stencil.Flowers",
    "Stencil.Stripes", "Stencil.FrenchTip", "Stencil.Chevron",
    // decorations
    "Decoration.Bow", "Decoration.Pearl", "Decoration.Star", "Decoration.Heart", "Decoration.Rhinestone",
    "Decoration.Flower",
};

}  // namespace GameLoop
