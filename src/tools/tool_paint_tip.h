#pragma once

namespace np {
class GameObject;
class PaintBetweenTwoPoints;
}  // namespace np

namespace GameLoop {

// Gives a tool's tip its brush and the painter that lays the brush along the tip's path onto
// the nails of one physics layer. The brush is the painter's `sphere`.
np::PaintBetweenTwoPoints& AddPaintTip(np::GameObject& tip, int blendMode, float radius, float hardness,
                                        int nailLayer);

}  // namespace GameLoop
