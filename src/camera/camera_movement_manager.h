#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/component.h"
#include "platform/time/routine.h"

namespace GameLoop {
struct ToolData;
}

namespace CameraMovement {

// Moves the main camera between the customer view and the view of the hands on the table.
// When the move to the hands has finished it announces OnCameraFocusedOnHand to the level
// controller, which then brings the current tool into view.
class CameraMovementManager : public np::Component {
public:
    // The two camera poses (world), authored by the scene.
    glm::vec3 customerViewPosition{0.0f};
    glm::vec3 customerViewEuler{0.0f};
    glm::vec3 handsViewPosition{0.0f};
    glm::vec3 handsViewEuler{0.0f};
    float moveDuration = 1.2f;
    bool tiltWithTool = false;

    void LookAtNails();
    void LookAtCustomer(int levelNo);
    // Raised at the end of the move to the hands.
    void CameraFocusTowardsHands();
    void OnActivityStarted(GameLoop::ToolData* tool, int customerNo);
    void OnActivityCompletion(GameLoop::ToolData* tool);
    bool lookingAtHands() const { return lookAtHand_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    np::Routine MoveTo(glm::vec3 position, glm::quat rotation, bool announceArrival);

    bool lookAtHand_ = false;
    np::RoutineHandle move_ = 0;
};

}  // namespace CameraMovement
