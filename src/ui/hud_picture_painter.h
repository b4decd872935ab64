#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/math/color.h"

namespace np {
struct Sprite;
}

namespace UI {

// Paints the HUD's icons from smooth shapes: each shape is a signed distance (units, negative
// inside) and is laid over what is already there with one texel of anti-aliasing. Sizes are
// canvas units with the origin at the bottom left; the picture holds two texels per unit so
// icons stay crisp when the canvas scales up.
class PicturePainter {
public:
    using Distance = std::function<float(glm::vec2)>;

    explicit PicturePainter(glm::vec2 sizeUnits, float texelsPerUnit = 2.0f);

    glm::vec2 size() const { return size_; }
    // Lays `color` over the picture where the shape is, softened over `soften` units at its
    // edge (0: a crisp, anti-aliased edge; more: a glow or a soft shadow).
    void Paint(const Distance& shape, const np::Color& color, float soften = 0.0f);

    // The picture as an interface sprite. Greyscale pictures are the same drawing washed out
    // to light greys: the "not yet" look of an icon.
    std::shared_ptr<np::Sprite> ToSprite(const std::string& name, bool greyscale = false) const;

private:
    glm::vec2 size_;
    float texelsPerUnit_;
    int width_;
    int height_;
    std::vector<glm::vec4> texels_;  // straight (not premultiplied) colour, rows from the bottom
};

// Signed distances of the shapes the icons are drawn from (units; negative inside).
namespace Shape {

float Circle(glm::vec2 p, glm::vec2 centre, float radius);
// A box of half extents `half` with corners rounded by `radius`, turned by `degrees`.
float Box(glm::vec2 p, glm::vec2 centre, glm::vec2 half, float radius, float degrees = 0.0f);
// A capsule: the segment a-b thickened by `radius`.
float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float radius);
// An ellipse (approximate distance, exact on the axes).
float Ellipse(glm::vec2 p, glm::vec2 centre, glm::vec2 radii, float degrees = 0.0f);
// A heart of about `size` units across, point down.
float Heart(glm::vec2 p, glm::vec2 centre, float size);
// A triangle with corners rounded by `radius`.
float Triangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c, float radius = 0.0f);
// A ring around `centre` between the radii, only from `fromDegrees` to `toDegrees`
// (counter-clockwise from +x), with round ends.
float Arc(glm::vec2 p, glm::vec2 centre, float radius, float thickness, float fromDegrees, float toDegrees);

inline float Union(float a, float b) { return glm::min(a, b); }
inline float Subtract(float a, float b) { return glm::max(a, -b); }
inline float Intersect(float a, float b) { return glm::max(a, b); }

}  // namespace Shape

}  // namespace UI
