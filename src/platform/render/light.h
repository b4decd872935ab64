#pragma once

#include <glm/glm.hpp>

#include "platform/math/color.h"
#include "platform/scene/component.h"

namespace np {

// A light of the scene. The key light is the directional light with `castsShadows`; lamps are
// point lights switched on and off with the component's enabled flag. Ambient light is the
// scene's RenderEnvironment. Directional lights shine along their object's forward axis (+z).
// The renderer uses the key light, the brightest other directional light as the fill (lit per
// vertex) and up to eight point lights, of which each surface takes the two that reach it.
class Light : public Component {
public:
    enum class Type { Directional, Point };
    Type type = Type::Directional;
    Color color = Color::White();
    float intensity = 1.0f;
    float range = 10.0f;  // point lights
    bool castsShadows = false;
    // How dark a full shadow is (0 none .. 1 only ambient light left) and how wide its soft
    // edge is, in shadow-map texels.
    float shadowStrength = 0.75f;
    float shadowSoftness = 1.5f;
};

}  // namespace np
