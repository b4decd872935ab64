#pragma once

#include "platform/scene/component.h"

namespace np {

// Clips everything below it (drawing and touches) to its rectangle's screen bounds: scroll
// lists and reveal animations. Rotated masks clip to their bounding box.
class RectMask : public Component {};

}  // namespace np
