#pragma once

#include <deque>

#include <glm/glm.hpp>

#include "platform/engine.h"

namespace np {

// The primary pointer: the first finger on a touch screen, the left mouse button on a
// desktop; scripts and the built-in player drive the same state. Window and script code
// report every move, press and release as it happens with Report*; each frame starts by
// taking the reports in order, so every component sees the same answer for the whole frame.
//
// No report is lost, however many come between two frames. Moves in a row are taken
// together (the pointer is where the last of them left it); a press or a release ends the
// frame's reports and what follows waits for the next frame; a release after moves of the
// held pointer waits for the next frame too. A click inside one frame is therefore a press in
// that frame and a release in the next, each where it happened; a press and a move in one
// frame are a press where it was pressed, then the move.
// Positions are held to the engine's viewport: a finger dragged off the picture goes on at
// its edge.
class PointerInput : public FrameSystem {
public:
    enum class TouchPhase { None, Began, Moved, Stationary, Ended };

    explicit PointerInput(Engine& engine);
    ~PointerInput() override;
    PointerInput(const PointerInput&) = delete;
    PointerInput& operator=(const PointerInput&) = delete;

    // The pointer input of an engine, or null.
    static PointerInput* Of(const Engine& engine);

    // The pointer is now at `pixels` (origin bottom left), held or not.
    void ReportPosition(glm::vec2 pixels);
    // Pressed or released where the pointer was last reported. A press while pressed, or a
    // release while released, changes nothing.
    void ReportPressed(bool pressed);
    // The pressed state once every report so far has been taken (what the next frames will
    // end up seeing).
    bool reportedPressed() const { return reportedPressed_; }
    glm::vec2 reportedPosition() const { return reportedPosition_; }
    // Reports not yet taken by a frame.
    size_t pendingReports() const { return pending_.size(); }

    bool GetMouseButtonDown() const { return down_; }
    bool GetMouseButton() const { return held_; }
    bool GetMouseButtonUp() const { return up_; }
    glm::vec2 mousePosition() const { return position_; }  // pixels, origin bottom left
    int touchCount() const { return held_ || up_ ? 1 : 0; }
    TouchPhase firstTouchPhase() const { return phase_; }

    void OnFrameStart() override;

private:
    enum class ReportKind { Move, Press, Release };
    struct Report {
        ReportKind kind;
        glm::vec2 position;
    };

    Engine& engine_;
    std::deque<Report> pending_;
    glm::vec2 reportedPosition_{0.0f};
    bool reportedPressed_ = false;
    glm::vec2 position_{0.0f};
    glm::vec2 lastPosition_{0.0f};
    bool held_ = false;
    bool down_ = false;
    bool up_ = false;
    TouchPhase phase_ = TouchPhase::None;
};

}  // namespace np
