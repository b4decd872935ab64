#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/ui/ui_rect.h"

namespace np {

class Texture;

// A picture for interface images: a texture, or part of one, with optional nine-slice
// borders so that rounded panels stretch without bending their corners.
struct Sprite {
    std::string name;
    std::shared_ptr<const Texture> texture;
    // The part of the texture used, in texels with the origin at the top left (the way the
    // texture stores its rows).
    UiRect pixelRect;
    // Nine-slice borders in texels: left, bottom, right, top.
    glm::vec4 border{0.0f};
    // Texels per canvas unit: procedural sprites are drawn at twice their size so that they
    // stay smooth on large screens.
    float pixelsPerUnit = 1.0f;

    // The whole texture as one sprite.
    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<const Texture> texture, float pixelsPerUnit = 1.0f);

    // Size in canvas units.
    glm::vec2 size() const { return pixelRect.size / pixelsPerUnit; }
    // Border widths in canvas units (left, bottom, right, top).
    glm::vec4 borderUnits() const { return border / pixelsPerUnit; }
    bool hasBorder() const { return border != glm::vec4(0.0f); }
    // Texture coordinates of a point of the sprite given as fractions (0..1, origin bottom left).
    glm::vec2 UvAt(glm::vec2 fraction) const;
    // Texture coordinates of a texel position measured from the sprite's bottom-left corner.
    glm::vec2 UvAtTexel(glm::vec2 texelFromBottomLeft) const;
};

}  // namespace np
