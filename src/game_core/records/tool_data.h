#pragma once

#include <string>
#include <vector>

#include "game_core/vocabulary/activity_type.h"
#include "game_core/vocabulary/nail_layer.h"
#include "platform/scene/object_template.h"

namespace GameLoop {

// One requested activity and the tool that performs it. Code recognises tools by `assetName`
// ("NailCutter", "NailFiler", "NailPolish", "NailPolishRemover", "CuticlePusher",
// "NailArtBrush"); `ToolName` is only a display copy and may differ.
struct ToolData {
    std::string assetName;
    std::string ToolName;
    const np::ObjectTemplate* ToolPrefab = nullptr;
    Enums::ActivityType currentActivityType = Enums::ActivityType::NailPainting;
    std::vector<Enums::NailLayer> LayersToDisable;
    std::string TextureToUseForMarking;  // texture asset name shown on the marking layer
    std::string greyScaleThumbnail;      // picture asset name: icon before the activity is done
    std::string coloredThumbnail;        // picture asset name: icon once done

    // Authoring aid: the display name follows the asset name.
    void UpdateNameFromAssetName() { ToolName = assetName; }
};

}  // namespace GameLoop
