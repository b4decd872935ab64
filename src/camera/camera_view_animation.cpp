#include "camera/camera_view_animation.h"

#include "platform/animation/animation_clip.h"
#include "platform/animation/animation_curve.h"
#include "platform/animation/animator_controller.h"
#include "platform/scene/transform.h"

namespace CameraMovement {

namespace {

constexpr np::AnimatedProperty kPositionAxes[3] = {np::AnimatedProperty::LocalPositionX,
                                                   np::AnimatedProperty::LocalPositionY,
                                                   np::AnimatedProperty::LocalPositionZ};
constexpr np::AnimatedProperty kEulerAxes[3] = {np::AnimatedProperty::LocalEulerX, np::AnimatedProperty::LocalEulerY,
                                                np::AnimatedProperty::LocalEulerZ};

// Clip channels are offsets from the rest pose: a position added to the rest position and a
// rotation applied after the rest rotation in the camera's own axes.
struct Offsets {
    glm::vec3 position{0.0f};
    glm::vec3 euler{0.0f};
};

Offsets HandsRelativeToCustomer(const CameraViewPose& customer, const CameraViewPose& hands) {
    const glm::quat rest = np::QuaternionFromEuler(customer.euler);
    const glm::quat target = np::QuaternionFromEuler(hands.euler);
    return {hands.position - customer.position, np::EulerFromQuaternion(glm::inverse(rest) * target)};
}

// Euler offsets come back in 0..360; the short way round keeps the move from spinning.
float ShortAngle(float degrees) {
    while (degrees > 180.0f) degrees -= 360.0f;
    while (degrees < -180.0f) degrees += 360.0f;
    return degrees;
}

std::shared_ptr<np::AnimationClip> MoveClip(const char* name, const Offsets& from, const Offsets& to, float seconds) {
    auto clip = std::make_shared<np::AnimationClip>(name, seconds, false);
    for (int axis = 0; axis < 3; ++axis) {
        clip->AddCurve("", kPositionAxes[axis], np::AnimationCurve::EaseInOut(0.0f, from.position[axis], seconds, to.position[axis]));
        clip->AddCurve("", kEulerAxes[axis], np::AnimationCurve::EaseInOut(0.0f, from.euler[axis], seconds, to.euler[axis]));
    }
    return clip;
}

}  // namespace

std::shared_ptr<const np::AnimatorController> BuildCameraViewController(const CameraViewPose& customer,
                                                                         const CameraViewPose& hands,
                                                                         float moveSeconds) {
    using namespace CameraViewAnimation;
    Offsets atHands = HandsRelativeToCustomer(customer, hands);
    for (int axis = 0; axis < 3; ++axis) atHands.euler[axis] = ShortAngle(atHands.euler[axis]);
    const Offsets atCustomer{};

    auto toHands = MoveClip("camera_move_to_hands", atCustomer, atHands, moveSeconds);
    toHands->AddEvent(moveSeconds, kArrivedAtHandsOperation);
    auto toCustomer = MoveClip("camera_move_to_customer", atHands, atCustomer, moveSeconds);

    auto controller = std::make_shared<np::AnimatorController>("CameraViews");
    controller->AddParameter(kLookAtHand, np::AnimatorParameterType::Bool);
    controller->AddParameter(kToolMenu, np::AnimatorParameterType::Bool);
    controller->AddState(kCustomerViewState, nullptr);  // the rest pose: the customer view
    controller->AddState(kMoveToHandsState, toHands);   // holds the hands view once there
    controller->AddState(kMoveToCustomerState, toCustomer);
    // Cuts, not cross-fades: each move starts from the pose the other one ends on.
    controller->AddTransition({.from = kCustomerViewState, .to = kMoveToHandsState, .when = {kLookAtHand}, .duration = 0.0f});
    controller->AddTransition(
        {.from = kMoveToHandsState, .to = kMoveToCustomerState, .when = {std::string("!") + kLookAtHand}, .duration = 0.0f});
    controller->AddTransition({.from = kMoveToCustomerState, .to = kMoveToHandsState, .when = {kLookAtHand}, .duration = 0.0f});
    controller->AddTransition({.from = kMoveToCustomerState, .to = kCustomerViewState, .exitTime = 1.0f, .duration = 0.0f});
    return controller;
}

}  // namespace CameraMovement
