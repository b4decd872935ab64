#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/render/procedural/mesh_builder.h"

namespace np {

// A point of a profile in the (radius, height) half plane with its outward normal there.
struct ProfilePoint {
    glm::vec2 p{0.0f};
    glm::vec2 n{1.0f, 0.0f};
};

// Turns a corner polyline (r, y, fillet radius) into a smooth profile: each corner becomes an
// arc of its fillet radius tangent to both neighbouring segments (shrunk when the segments are
// too short for it), a corner without rounding becomes a crease (the point twice, once with
// each segment's normal). The outward side is to the right of the direction of travel, so a
// solid is described from its bottom on the axis, outwards, up and back to the axis.
std::vector<ProfilePoint> RoundedProfile(const std::vector<glm::vec3>& corners, int stepsPerQuarter);

// Revolves a profile round the y axis by `arcDegrees` (starting at +x, turning towards +z)
// into `builder`; u runs round, v along the profile's length.
void RevolveProfile(MeshBuilder& builder, const std::vector<ProfilePoint>& profile, int segments, float arcDegrees,
                    float startDegrees = 0.0f);

}  // namespace np
