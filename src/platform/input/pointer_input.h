#pragma once

#include <glm/glm.hpp>

#include "platform/engine.h"

namespace np {

// The primary pointer: the first finger on a touch screen, the left mouse button on a
// desktop; scripts and the built-in player drive the same state. Window and script code
// report the raw state with Report*; at the start of each frame the edges (went down, went
// up) are worked out, so every component sees the same answer for the whole frame.
class PointerInput : public FrameSystem {
public:
    enum class TouchPhase { None, Began, Moved, Stationary, Ended };

    explicit PointerInput(Engine& engine);
    ~PointerInput() override;
    PointerInput(const PointerInput&) = delete;
    PointerInput& operator=(const PointerInput&) = delete;

    // The pointer input of an engine, or null.
    static PointerInput* Of(const Engine& engine);

    void ReportPosition(glm::vec2 pixels) { rawPosition_ = pixels; }
    void ReportPressed(bool pressed) { rawPressed_ = pressed; }
    void ReportScreenSize(int width, int height) { screenSize_ = {width, height}; }

    bool GetMouseButtonDown() const { return down_; }
    bool GetMouseButton() const { return held_; }
    bool GetMouseButtonUp() const { return up_; }
    glm::vec2 mousePosition() const { return position_; }  // pixels, origin bottom left
    int touchCount() const { return held_ || up_ ? 1 : 0; }
    TouchPhase firstTouchPhase() const { return phase_; }
    glm::ivec2 screenSize() const { return screenSize_; }

    void OnFrameStart() override;

private:
    Engine& engine_;
    glm::vec2 rawPosition_{0.0f};
    glm::vec2 position_{0.0f};
    glm::vec2 lastPosition_{0.0f};
    glm::ivec2 screenSize_{540, 960};
    bool rawPressed_ = false;
    bool held_ = false;
    bool down_ = false;
    bool up_ = false;
    bool pressedLastFrame_ = false;
    TouchPhase phase_ = TouchPhase::None;
};

}  // namespace np
