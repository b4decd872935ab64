#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/math/color.h"

namespace np {

class Texture;

// What the interface layer hands the renderer each frame: textured, tinted quads in screen
// pixels (origin bottom left), in drawing order, each with an optional clip rectangle.
// A null texture draws a plain colour. `corners` go bottom left, top left, top right,
// bottom right, so rotated and scaled elements need no special cases.
struct Quad2D {
    glm::vec2 corners[4];
    glm::vec2 uvMin{0.0f, 0.0f};  // texture coordinates of the bottom-left corner
    glm::vec2 uvMax{1.0f, 1.0f};  // and of the top-right corner
    Color color = Color::White();
    std::shared_ptr<const Texture> texture;
    glm::vec4 clip{0.0f, 0.0f, 0.0f, 0.0f};  // x, y, width, height; zero width = no clip
    bool alphaTexture = false;  // the texture's red channel is coverage (font glyphs)
};

class DrawList2D {
public:
    void Clear() { quads_.clear(); }
    void Add(const Quad2D& quad) { quads_.push_back(quad); }
    const std::vector<Quad2D>& quads() const { return quads_; }
    bool empty() const { return quads_.empty(); }

private:
    std::vector<Quad2D> quads_;
};

}  // namespace np
