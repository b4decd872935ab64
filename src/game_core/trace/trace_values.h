#pragma once

// How game records appear in the event trace: by their identity. The shape and colour
// catalogue records give theirs beside their own types.
#include <nlohmann/json.hpp>

#include "game_core/records/customer_data.h"
#include "game_core/trace/color_trace_value.h"
#include "game_core/records/nail_decoration_data.h"
#include "game_core/records/tool_data.h"
#include "game_core/vocabulary/activity_identifier.h"
#include "game_core/vocabulary/activity_type.h"
#include "game_core/vocabulary/color_id.h"

namespace GameLoop {
inline nlohmann::json ToTraceJson(const ToolData& tool) { return tool.assetName; }
inline nlohmann::json ToTraceJson(const CustomerData& customer) { return customer.CustomerOrderOfAppearance; }
inline nlohmann::json ToTraceJson(const NailDecorationData& decoration) { return decoration.ID; }
}  // namespace GameLoop

namespace Enums {
inline nlohmann::json ToTraceJson(ColorID id) { return EnumName(id); }
inline nlohmann::json ToTraceJson(ActivityIdentifier id) { return EnumName(id); }
}  // namespace Enums
