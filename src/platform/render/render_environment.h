#pragma once

#include "platform/math/color.h"
#include "platform/scene/component.h"

namespace np {

// The light that comes from everywhere in a scene: a hemisphere from the sky colour above to
// the ground colour below (bounce light off a warm floor), and the colour of the rim light
// along silhouettes. The renderer uses the first active one of the loaded scenes; without
// one it uses these defaults.
class RenderEnvironment : public Component {
public:
    Color skyColor{0.62f, 0.60f, 0.66f, 1.0f};
    Color groundColor{0.44f, 0.36f, 0.32f, 1.0f};
    float ambientIntensity = 1.0f;
    Color rimColor{1.0f, 0.93f, 0.86f, 1.0f};
};

}  // namespace np
