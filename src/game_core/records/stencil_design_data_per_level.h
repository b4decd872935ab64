#pragma once

#include <string>
#include <vector>

#include "game_core/records/stencil.h"
#include "game_core/vocabulary/color_id.h"

namespace GameLoop {

// One nail-art design: a base coat, then the stencils in the order they are applied.
struct StencilDesignDataPerLevel {
    std::string assetName;
    std::string previewSprite;  // picture asset name: the design in the order preview
    std::string giftSprite;     // picture asset name: the design offered as a gift
    Enums::ColorID baseColorId = Enums::ColorID::None;
    std::vector<Stencil> stencilsCompleteDesign;
};

}  // namespace GameLoop
