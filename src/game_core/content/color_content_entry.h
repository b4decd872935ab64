#pragma once

#include <string>

#include "game_core/vocabulary/color_id.h"
#include "platform/math/color.h"

namespace GameLoop {

// One authored colour of the colour catalogue, as plain data. The catalogue components build
// their records (tone, unlock state) and colour references (paint texture, button picture) from it.
struct ColorContentEntry {
    Enums::ColorID colorId = Enums::ColorID::None;
    np::Color nailPolishColor;       // the tone of bottle, brush and particles
    std::string previewSpr;          // picture asset name: the colour's preview
    std::string nailPolishTexture;   // texture asset name painted on the nail
    std::string nailPaintThumbnail;  // picture asset name on the colour button
    bool isUnlocked = false;         // factory default; the store holds the player's state
};

}  // namespace GameLoop
