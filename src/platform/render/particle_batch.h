#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/math/color.h"
#include "platform/scene/component.h"

namespace np {

class Texture;

// One camera-facing particle: a square of `size` world units centred on `position`.
struct Billboard {
    glm::vec3 position{0.0f};
    float size = 0.1f;
    Color color = Color::White();
    float rotation = 0.0f;  // radians, in the screen plane
};

// What a particle system hands the renderer: billboards drawn after the opaque and transparent
// meshes, depth-tested against them but not writing depth, by every camera whose culling mask
// has the object's layer. Fill the list in Update or LateUpdate; the renderer reads it as it
// is when the frame is drawn. An inactive object or disabled batch draws nothing.
class ParticleBatch : public Component {
public:
    enum class Blend { Alpha, Additive };

    std::vector<Billboard> particles;
    // Positions in world space, or in this object's space (moved with it) when false.
    bool worldSpace = true;
    Blend blend = Blend::Alpha;
    // The picture on each square, tinted by the particle colour; none: a soft round dot.
    std::shared_ptr<const Texture> texture;
};

}  // namespace np
