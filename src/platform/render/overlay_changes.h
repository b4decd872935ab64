#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/draw_list_2d.h"

namespace np {

// Which parts of the window the interface's quads changed since the last frame, and which
// parts they cover at all, worked out on a grid of tiles. Most frames the HUD holds still or
// changes in one small place (a progress ring filling), so the renderer keeps the interface's
// picture and draws again only where it changed.
class OverlayChanges {
public:
    static constexpr int kTile = 32;
    // Beyond this many separate changed rectangles, one rectangle round them all is cheaper.
    static constexpr size_t kMostChangedRects = 12;

    // Compares this frame's quads with the last frame's. A new window size changes everything.
    void Update(const std::vector<const DrawList2D*>& lists, glm::ivec2 screen);

    // Rectangles to draw again (x, y, width, height in window pixels, origin bottom left).
    const std::vector<glm::ivec4>& changed() const { return changed_; }
    // Rectangles the quads cover, where the kept picture is laid over the scene.
    const std::vector<glm::ivec4>& covered() const { return covered_; }

private:
    struct Record {
        Quad2D quad;
        std::uint64_t revision = 0;
        glm::ivec4 tiles{0};  // first and last tile column and row; empty when off screen
    };
    Record Describe(const Quad2D& quad) const;
    static bool Same(const Record& a, const Record& b);
    void Mark(std::vector<std::uint8_t>& mask, const glm::ivec4& tiles) const;
    void ToRects(const std::vector<std::uint8_t>& mask, std::vector<glm::ivec4>& out) const;

    glm::ivec2 screen_{0};
    glm::ivec2 grid_{0};
    std::vector<Record> last_;
    std::vector<Record> current_;
    std::vector<std::uint8_t> changedMask_;
    std::vector<std::uint8_t> coveredMask_;
    std::vector<glm::ivec4> changed_;
    std::vector<glm::ivec4> covered_;
};

}  // namespace np
