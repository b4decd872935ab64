#pragma once

#include <glm/glm.hpp>

// Where the tools work over the customer's hands. The hands rest on their mat with the nail
// set's root at (1.3, 9.2, -9.6); the tops of the ten nails lie between y 9.60 (little
// fingers) and 9.76 (thumbs), the nails span world x -1.33 to 3.93 and z -11.02 to -9.39.
// The level controller flies each tool to kToolArrivalHeight plus the tool's OffsetTool offset;
// from then on the finger moves the tool by its own displacement (the drag keeps the offset
// between the tool and the first touch), so the height the tool arrives at is the height it
// works at. A pickup offset would be added once per gesture and sink the tool, so tools keep it
// at zero.
namespace ToolWorkingHeights {

inline constexpr float kDragSurfaceTop = 9.96f;
inline constexpr float kToolArrivalHeight = 9.95f;

// The rectangle a dragged tool is kept in: the nails with room for the tool to reach past the
// outermost ones, and no further, so a tool can never be dragged off the hands' mat, nor, in
// the closed-in hands view (about 80 pixels a unit across the 540 of the screen, x 1.3 in the
// middle), half off the screen: its working point stays some 45 pixels inside either edge.
inline constexpr float kClampXLeft = -1.5f;
inline constexpr float kClampXRight = 4.1f;
inline constexpr float kClampZDown = -11.6f;
inline constexpr float kClampZUp = -8.6f;

// The pad's centre (its paint tip) rides 0.14 above the highest nail tops (the thumbs'): its
// underside, 0.12 below the centre, then rests on them instead of sinking into the fingers.
inline constexpr float kRemoverTipHeight = 9.90f;
// The brush tip rides just over the highest crowns (the thumbs'): its sweep towards the nail
// must start outside the nail to find it, and its paint reaches down the nails' curved sides.
inline constexpr float kPolishTipHeight = 9.79f;

// The OffsetTool offset that brings a tool whose tip sits at its origin to that tip height.
inline glm::vec3 ArrivalOffsetFor(float tipHeight) { return {0.0f, tipHeight - kToolArrivalHeight, 0.0f}; }

}  // namespace ToolWorkingHeights
