#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/math/color.h"
#include "platform/ui/ui_rect.h"

namespace np {

class Texture;

// One quad of an interface element in its own local space (canvas units). Corners go bottom
// left, top left, top right, bottom right, and take the texture coordinates (uvMin.x,
// uvMin.y), (uvMin.x, uvMax.y), (uvMax.x, uvMax.y), (uvMax.x, uvMin.y) in that order; a
// quad whose last two corners coincide is a single triangle (radial fills use them).
// Texture coordinates have v = 0 at the bottom row of the picture.
struct UiQuad {
    glm::vec2 corners[4];
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{1.0f};
    Color color = Color::White();
    std::shared_ptr<const Texture> texture;
    bool alphaTexture = false;  // the texture's red channel is coverage (font glyphs)
};

// The quads an element draws, rebuilt by the element when it is drawn.
struct UiMesh {
    std::vector<UiQuad> quads;

    void Clear() { quads.clear(); }
    size_t size() const { return quads.size(); }
    // An axis-aligned quad.
    void AddRect(const UiRect& r, glm::vec2 uvMin, glm::vec2 uvMax, const Color& color,
                 std::shared_ptr<const Texture> texture, bool alphaTexture = false) {
        UiQuad q;
        const glm::vec2 lo = r.min;
        const glm::vec2 hi = r.max();
        q.corners[0] = lo;
        q.corners[1] = {lo.x, hi.y};
        q.corners[2] = hi;
        q.corners[3] = {hi.x, lo.y};
        q.uvMin = uvMin;
        q.uvMax = uvMax;
        q.color = color;
        q.texture = std::move(texture);
        q.alphaTexture = alphaTexture;
        quads.push_back(std::move(q));
    }
};

}  // namespace np
