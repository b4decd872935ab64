#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace App {

// A nail as the player sees it from above: its extent on the table (world x and z).
struct TableRect {
    glm::vec2 min{0.0f};  // (x, z)
    glm::vec2 max{0.0f};
};

// The strokes a careful player makes to cover nails: on each nail in turn, straight strokes
// along its longer side, back and forth, stepping across it at most `spacing` apart, so that
// a brush wider than `spacing` leaves no gap. The path runs from nail to nail without lifting.
// Points are (x, z) on the table; an empty or degenerate nail gets a single point at its
// centre. A spacing of zero or less is treated as a tenth of the nail's narrow side.
std::vector<glm::vec2> ScribbleOver(const std::vector<TableRect>& nails, float spacing);

// Walks a path at a steady speed: each call advances `distance` along it and returns where
// the walk now is. After the last point it stays there and done() turns true.
class PathWalker {
public:
    explicit PathWalker(std::vector<glm::vec2> path) : path_(std::move(path)) {}

    glm::vec2 Advance(float distance);
    glm::vec2 position() const;
    bool done() const { return path_.empty() || next_ >= path_.size(); }
    // Back to the start.
    void Restart() { next_ = 1, along_ = 0.0f; }
    const std::vector<glm::vec2>& path() const { return path_; }

private:
    std::vector<glm::vec2> path_;
    std::size_t next_ = 1;  // the point being walked towards
    float along_ = 0.0f;    // distance already covered from point next_ - 1
};

}  // namespace App
