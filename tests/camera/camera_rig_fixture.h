#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "camera/camera_movement_manager.h"
#include "camera/camera_swipe_system.h"
#include "camera/camera_view_animation.h"
#include "game_core/vocabulary/ab_testing_manager.h"
#include "platform/animation/animation_system.h"
#include "platform/animation/animator.h"
#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/tween/tweener.h"
#include "game_core/hubs/ui_manager.h"

namespace camera_test {

// Offers the camera's arrival operation beside the movement manager and counts its calls, so
// the rig can be tested without a level controller.
class ArrivalCounter : public np::Component {
public:
    int calls = 0;

protected:
    void Awake() override {
        RegisterOperation(CameraMovement::CameraViewAnimation::kArrivedAtHandsOperation, [this] { ++calls; });
    }
};

// A camera rig like the gameplay one, on its own: the UI hub, a rig placed away from the
// origin, and under it an orthographic camera with its view animator, the movement manager and
// an arrival counter; the rig carries the page turner. The real engine, tweener and animation
// system drive it at 60 frames a second.
class CameraRigTest : public ::testing::Test {
protected:
    static constexpr glm::vec3 kRig{2.0f, 10.0f, -10.0f};
    static constexpr glm::vec3 kCustomerPosition{2.0f, 17.0f, -21.0f};
    static constexpr glm::vec3 kCustomerEuler{18.0f, 0.0f, 0.0f};
    static constexpr glm::vec3 kHandsPosition{2.0f, 24.0f, -14.5f};
    static constexpr glm::vec3 kHandsEuler{75.0f, 0.0f, 0.0f};

    void SetUp() override {
        Enums::AbTestingManager::ResetToDefaults();
        engine = std::make_unique<np::Engine>();
        tweener = std::make_unique<np::Tweener>(*engine);
        animation = std::make_unique<np::AnimationSystem>(*engine);
        {
            np::Engine::LifecycleSuspension hold(*engine);
            ui = engine->CreateObject("UiManager").AddComponent<UI::UiManager>();
            rig = &engine->CreateObject("CameraRig");
            rig->transform().SetPosition(kRig);
            cameraObject = &engine->CreateObject("Main Camera");
            cameraObject->transform().SetParent(&rig->transform(), false);
            cameraObject->transform().SetPosition(kCustomerPosition);
            cameraObject->transform().SetEulerAngles(kCustomerEuler);
            camera = cameraObject->AddComponent<np::Camera>();
            camera->orthographic = true;
            camera->orthographicSize = CameraMovement::CameraMovementManager::kUnfocusedSize;
            animator = cameraObject->AddComponent<np::Animator>(CameraMovement::BuildCameraViewController(
                {kCustomerPosition - kRig, kCustomerEuler}, {kHandsPosition - kRig, kHandsEuler}));
            movement = cameraObject->AddComponent<CameraMovement::CameraMovementManager>();
            movement->camParent = rig;
            arrivals = cameraObject->AddComponent<ArrivalCounter>();
            pages = rig->AddComponent<CameraMovement::CameraSwipeSystem>();
            pages->animator = animator;
            pages->pageValues = {0.0f, 3.0f, 8.0f};
        }
        // Awake and OnEnable once everything is in place, as a scene load does.
        engine->ActivateTree(ui->gameObject());
        engine->ActivateTree(*rig);
        Step();  // Start: the page turner subscribes, the animator takes its rest pose
    }

    void TearDown() override {
        engine->Shutdown();
        animation.reset();
        tweener.reset();
        engine.reset();
        Enums::AbTestingManager::ResetToDefaults();
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine->Frame(1.0 / 60.0);
    }
    void Run(double seconds) { Step(static_cast<int>(seconds * 60.0 + 0.5)); }

    // Roll of the rig in degrees, signed; pitch and yaw must be zero for it to mean anything.
    float RigRoll() const {
        const glm::vec3 e = rig->transform().eulerAngles();
        return e.z > 180.0f ? e.z - 360.0f : e.z;
    }
    // Angle in degrees between two rotations.
    static float AngleBetween(const glm::quat& a, const glm::quat& b) {
        const float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
        return glm::degrees(2.0f * std::acos(d));
    }

    std::unique_ptr<np::Engine> engine;
    std::unique_ptr<np::Tweener> tweener;
    std::unique_ptr<np::AnimationSystem> animation;
    UI::UiManager* ui = nullptr;
    np::GameObject* rig = nullptr;
    np::GameObject* cameraObject = nullptr;
    np::Camera* camera = nullptr;
    np::Animator* animator = nullptr;
    CameraMovement::CameraMovementManager* movement = nullptr;
    ArrivalCounter* arrivals = nullptr;
    CameraMovement::CameraSwipeSystem* pages = nullptr;
};

}  // namespace camera_test
