#pragma once

#include <cmath>

#include <glm/glm.hpp>

namespace np {

// The size in pixels of the picture the game is played on: the window's drawable, kept
// current through its resizes, or the --size of a headless run. One value per running game,
// owned by its engine and read by the cameras' screen conversions, the pointer and the
// interface layer, so a run that draws no frames aims every touch exactly as one that draws
// them all.
class Viewport {
public:
    static constexpr glm::ivec2 kDefaultSize{540, 960};

    glm::ivec2 size() const { return size_; }
    float width() const { return static_cast<float>(size_.x); }
    float height() const { return static_cast<float>(size_.y); }
    float aspect() const { return width() / height(); }
    // Never below one pixel either way. Counts the changes, so that whatever is worked out
    // from the size knows when to work it out again.
    void SetSize(glm::ivec2 size) {
        size = glm::max(size, glm::ivec2(1));
        if (size == size_) return;
        size_ = size;
        ++changes_;
    }
    int changes() const { return changes_; }

    // The nearest point of the picture, which spans [0, width) x [0, height) in pixels with
    // the origin bottom left: a finger dragged off the edge of the window goes on at the edge.
    glm::vec2 Clamp(glm::vec2 pixels) const {
        const glm::vec2 last(std::nextafter(width(), 0.0f), std::nextafter(height(), 0.0f));
        return glm::clamp(pixels, glm::vec2(0.0f), last);
    }

private:
    glm::ivec2 size_ = kDefaultSize;
    int changes_ = 0;
};

}  // namespace np
