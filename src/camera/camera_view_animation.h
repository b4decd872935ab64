#pragma once

#include <memory>

#include <glm/glm.hpp>

namespace np {
class AnimatorController;
}

namespace CameraMovement {

// The camera's view controller: the bool "look_at_hand" takes the camera from the customer view
// down to the hands on the table and back; "tool_menu" exists for the tool page but nothing
// drives it. The move to the hands calls the operation "CameraFocusTowardsHands" on its last
// frame, which is how the level controller learns that the nails are in view.
//
// The clips are built from the scene's two poses rather than authored as files, because the
// renderer's framing depends on those exact poses and they must stay in one place.
namespace CameraViewAnimation {
inline constexpr const char* kLookAtHand = "look_at_hand";
inline constexpr const char* kToolMenu = "tool_menu";
inline constexpr const char* kCustomerViewState = "CustomerView";
inline constexpr const char* kMoveToHandsState = "MoveToHands";
inline constexpr const char* kMoveToCustomerState = "MoveToCustomer";
inline constexpr const char* kArrivedAtHandsOperation = "CameraFocusTowardsHands";
inline constexpr float kMoveSeconds = 1.2f;
}  // namespace CameraViewAnimation

// A camera pose in its parent's space: position and Euler degrees (z, then x, then y).
struct CameraViewPose {
    glm::vec3 position{0.0f};
    glm::vec3 euler{0.0f};
};

// The controller for an animator on the camera whose rest pose (its local pose when the
// animator first plays) is `customer`. Moves take `moveSeconds` and ease in and out.
std::shared_ptr<const np::AnimatorController> BuildCameraViewController(
    const CameraViewPose& customer, const CameraViewPose& hands,
    float moveSeconds = CameraViewAnimation::kMoveSeconds);

}  // namespace CameraMovement
