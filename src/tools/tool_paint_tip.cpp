/*
 * Puts a sphere brush and a painter on the same tip object and wires the painter to both, handing
 * back only the painter.
 */
#include "tools/tool_paint_tip.h"

#include "platform/paint/paint_between_two_points.h"
#include "platform/paint/paint_sphere.h"
#include "platform/scene/game_object.h"

namespace GameLoop {

np::PaintBetweenTwoPoints& AddPaintTip(np::GameObject& tip, int blendMode, float radius, float hardness,
                                        int nailLayer) {
    auto* brush = tip.AddComponent<np::PaintSphere>();
    brush->SetBlendModeIndex(blendMode);
    brush->radius = radius;
    brush->hardness = hardness;
    auto* painter = tip.AddComponent<np::PaintBetweenTwoPoints>();
    painter->sphere = brush;
    painter->tip = &tip;
    // The mask takes a bit, not an index: layer 3 becomes 8.
    painter->layerMask = 1u << nailLayer;
    return *painter;
}

}  // namespace GameLoop
