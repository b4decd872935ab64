#pragma once

#include "tools/paint_tool_color.h"

// The polish bottle and brush.
class NailPolish : public PaintToolColor {};
