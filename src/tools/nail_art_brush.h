#pragma once

#include "tools/paint_tool_color.h"

// The nail-art brush.
class NailArtBrush : public PaintToolColor {};
