#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/mesh.h"

namespace np {

// A closed convex outline in the xz plane, counter-clockwise seen from above (+y), with the
// outward normal at every point.
struct Outline2D {
    std::vector<glm::vec2> points;   // (x, z)
    std::vector<glm::vec2> normals;  // (x, z), unit
};

// |x/a|^n + |z/b|^n = 1: an ellipse for n = 2, a squircle for n = 4, nearly a rectangle beyond.
Outline2D SuperellipseOutline(glm::vec2 halfSize, float exponent, int points);
// A rectangle of `size` whose corners are quarter circles of `radius`.
Outline2D RoundedRectOutline(glm::vec2 size, float radius, int cornerSteps, int edgeSteps);

// A slab of `thickness` (y from -thickness/2 to thickness/2) with the outline's shape whose
// rim is rounded by `round` (at most half the thickness). Caps map the outline's bounding box
// to 0..1; the rim maps round the outline.
struct SlabParams {
    Outline2D outline;
    float thickness = 0.1f;
    float round = 0.0f;
    int roundSteps = 3;
    int capRings = 3;
};
std::shared_ptr<Mesh> MakeSlab(const SlabParams& p, const std::string& name = "Slab");

// The outline filled, one-sided, facing +y, at y = 0, in concentric rings (good for baked
// vertex shading such as contact shadows).
std::shared_ptr<Mesh> MakeOutlinePlane(const Outline2D& outline, int rings, const std::string& name = "Plane");

// A regular grid of `divisions` cells over `size`, facing +y at y = 0, uv 0..1.
std::shared_ptr<Mesh> MakeGridPlane(glm::vec2 size, glm::ivec2 divisions, const std::string& name = "Grid");

}  // namespace np
