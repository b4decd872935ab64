#pragma once

#include <vector>

#include "game_core/records/stencil_design_data_per_level.h"

namespace GameLoop {

// The designs that generated nail-art customers draw from. The designs are owned elsewhere.
struct StencilDatabase {
    std::vector<StencilDesignDataPerLevel*> stencilsForLevels;
};

}  // namespace GameLoop
