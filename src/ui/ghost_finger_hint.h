#pragma once

#include <set>
#include <string>

#include <glm/glm.hpp>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace np {
class RectTransform;
}
namespace GameLoop {
struct ToolData;
}

namespace UI {

// A see-through finger drawn over the hands that shows a new player the drag: it presses on
// the tool where it has come to rest and sweeps it over the nails of the customer's left hand
// and back. It shows the first time each tool comes in (once per run of the game) and again
// whenever a treatment has made no progress for a while, and goes the moment the player
// touches the screen.
class GhostFingerHint : public np::Component {
public:
    static constexpr float kToolFlight = 1.3f;       // from a tool's start to its arrival
    static constexpr float kIdleBeforeHint = 5.0f;   // seconds without progress
    static constexpr float kSweep = 1.2f;            // one sweep over the nails and back
    static constexpr int kSweepsShown = 2;

    np::Ref<np::RectTransform> finger;  // shown and moved
    glm::vec2 pressAt{0.0f, 70.0f};     // anchored position over the resting tool
    glm::vec2 sweepTo{-150.0f, -40.0f}; // over the nails of the customer's left hand

    bool showing() const { return showing_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnCameraFocusedOnHand();
    void OnActivityStarted(GameLoop::ToolData* tool, int customerNo);
    void OnActivityCompleted(GameLoop::ToolData* tool);
    void OnGameFinish();
    void OnProgress(float progress);
    void Show(double now);
    void Hide();
    double Now() const;

    std::set<std::string> toolsShown_;  // tools whose drag has been shown this run
    std::string tool_;
    bool focused_ = false;
    bool working_ = false;  // a treatment with its tool is going on
    double arrivesAt_ = 0.0;
    double lastProgressAt_ = 0.0;
    float lastProgress_ = -1.0f;
    bool showing_ = false;
    double shownAt_ = 0.0;
};

}  // namespace UI
