#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/procedural/extrusion.h"

namespace np {

// Small flat shapes for stencils, decorations and sheet textures: "circle", "heart", "star",
// "leaf", "flower", "bar" (a rounded bar along y). Each fits a radius of 1 round its origin
// and is star-shaped seen from the origin, so it can be filled as a fan.
bool IsMotif(const std::string& name);
std::vector<std::string> MotifNames();
// `points` points round the outline, counter-clockwise.
std::vector<glm::vec2> MotifPolygon(const std::string& name, int points);
// The polygon as an outline with outward normals, scaled and turned (degrees).
Outline2D MotifOutline(const std::string& name, int points, glm::vec2 scale, float rotationDegrees = 0.0f);

// A motif placed on a surface: centre, radius and turn.
struct MotifPlacement {
    std::string motif;
    glm::vec2 center{0.0f};
    float radius = 0.1f;
    float rotation = 0.0f;  // degrees
};
// Point-in-polygon test against a placed motif.
bool InsideMotif(const MotifPlacement& m, glm::vec2 p);
// Distance to the motif's outline (positive outside), cheap approximation for soft edges.
float MotifEdgeDistance(const MotifPlacement& m, glm::vec2 p);

}  // namespace np
