#pragma once

#include <vector>

#include "game_core/records/nail_shape_data.h"
#include "game_core/records/stencil_database.h"
#include "game_core/records/tool_data.h"
#include "platform/scene/object_template.h"

namespace GameLoop {

// The authored pools from which customers beyond the authored lists are generated.
// All pointers refer to records and templates owned elsewhere.
struct LevelGenerationPools {
    std::vector<ToolData*> toolSetAvailable;      // ordered: a generated run never wraps around
    std::vector<ToolData*> nailArtConfigOfTools;  // the activities of every generated nail-art customer
    std::vector<NailShapeData*> nailShapesAvailable;  // the first is the shape of generated nail art
    StencilDatabase stencilDatabase;
    std::vector<const np::ObjectTemplate*> normalCustomersPrefabs;
    std::vector<const np::ObjectTemplate*> vipCustomersPrefabs;
};

}  // namespace GameLoop
