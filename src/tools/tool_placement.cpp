/*
 * Sets the tool's arrival offset from a tip height and adds the component that clamps it to the
 * working rectangle.
 */
#include "tools/tool_placement.h"

#include "platform/scene/game_object.h"
#include "tools/offset_tool.h"
#include "tools/tool_screen_constraints.h"
#include "tools/tool_working_heights.h"

namespace GameLoop {

void PlaceOverTheHands(np::GameObject& root, float tipHeight) {
    // The OffsetTool must already be on the root, or the height is not applied; a tip height of
    // 9.80 gives 9.80 - 9.95 = -0.15.
    if (auto* offset = root.GetComponent<OffsetTool>()) offset->offsetValue = ToolWorkingHeights::ArrivalOffsetFor(tipHeight);
    auto* bounds = root.AddComponent<ToolScreenConstraints>();
    bounds->x = true;
    bounds->clampXLeft = ToolWorkingHeights::kClampXLeft;
    bounds->clampXRight = ToolWorkingHeights::kClampXRight;
    bounds->z = true;
    bounds->clampZDown = ToolWorkingHeights::kClampZDown;
    bounds->clampZUp = ToolWorkingHeights::kClampZUp;
}

}  // namespace GameLoop
