#pragma once

#include <glm/glm.hpp>

namespace GameLoop {

// The way a tool flies in over the hands. Tools wait off screen to the right of the hands; a
// straight line from there to the tool's place between the thumbs would drag it across the
// thumb of the customer's left hand, so the flight swings round beyond the cuticles, on the
// customer's side, and comes down to its place through the gap between the thumbs. A
// quadratic curve through a turning point that far beyond the place (in world z, away from
// the player).
struct ToolFlightPath {
    static constexpr float kSwingBeyond = 4.0f;

    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};

    glm::vec3 turn() const { return {to.x, to.y, to.z + kSwingBeyond}; }
    // Where the tool is at `t` (0: where it started, 1: its place).
    glm::vec3 At(float t) const {
        const float u = 1.0f - t;
        return u * u * from + 2.0f * u * t * turn() + t * t * to;
    }
};

}  // namespace GameLoop
