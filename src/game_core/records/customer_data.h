#pragma once

#include <string>
#include <vector>

#include "game_core/records/nail_shape_data.h"
#include "game_core/records/stencil_design_data_per_level.h"
#include "game_core/records/tool_data.h"
#include "game_core/vocabulary/level_type.h"
#include "platform/scene/object_template.h"

namespace GameLoop {

// One customer, one level. Authored customers are named by their number in decimal; the level
// generator creates further records at run time. The referenced records are shared, not owned.
struct CustomerData {
    std::string assetName;
    int CustomerOrderOfAppearance = 0;  // the customer's number, from 1
    bool IsVip = false;
    std::vector<ToolData*> CustomerToolRequests;  // played in this order; empty is an authoring error
    std::vector<NailShapeData*> nailShapeRequests;  // only the first entry chooses the nail set
    const np::ObjectTemplate* customerPrefab = nullptr;  // replaced by a random model when handed out
    const np::ObjectTemplate* nailSetPrefab = nullptr;
    Enums::LevelType levelType = Enums::LevelType::Custom;
    bool isNailArtLevel = false;  // always (levelType == NailArt); set it through SetLevelType
    StencilDesignDataPerLevel* stencilDesign = nullptr;

    // True when a request's asset name equals `name` exactly; ToolName plays no part.
    bool HasToolDataNamed(const std::string& name) const;

    void SetLevelType(Enums::LevelType type);

    // Authoring aid: the number follows the asset name when it is a decimal number;
    // any other name leaves the number as it is.
    void UpdateOrderFromAssetName();
};

}  // namespace GameLoop
