/*
 * Builds a small scene for tests of picking, dragging, dropping and clicking, and plays finger
 * gestures into it one frame at a time. The fixture's constructor prepares the shared layer table
 * and the viewport, then SetUp creates the objects and runs a first frame, so the component
 * pointers are usable only after SetUp. A gesture helper reports pointer state and then advances
 * the engine, which lets the controller and its interactors react before the test reads positions.
 * Tests can also skip the pointer and call an entity directly, with a separate counter listening
 * to its pick and drop events.
 */
#pragma once

#include <string>

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include "game_core/vocabulary/physics_layer_names.h"
#include "game_core/vocabulary/tags_and_layers.h"
#include "interaction/drag_surface.h"
#include "interaction/interactable_entity.h"
#include "interaction/object_clicker.h"
#include "interaction/object_dragger.h"
#include "interaction/object_dropper.h"
#include "interaction/object_picker.h"
#include "interaction/world_interaction_controller.h"
#include "platform/engine.h"
#include "platform/input/pointer_input.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_layers.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"
#include "platform/tween/tweener.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace InteractionTesting {

// A bare table for the interactors: an orthographic camera looking straight down from y 20 at
// a drag plane at y 0 (the screen's right is +x, its top +z), the controller with its four
// interactors as the parlour authors them, a button in the lower left corner of the screen, and
// real physics, pointer and interface systems made in the game's order.
class InteractionScene : public ::testing::Test {
protected:
    static constexpr int kDrag = Enums::Layers::DragSurfaceLayer;
    static constexpr int kBlock = Enums::Layers::NonDraggableLayer;
    static constexpr int kPickable = Enums::Layers::PickableLayer;
    // With half sizes of 80 and 50, the button covers x 20 to 180 and y 50 to 150. Presses meant
    // for the table must stay outside that area.
    static constexpr glm::vec2 kButtonCentre{100.0f, 100.0f};  // pixels; 160 x 100
    static constexpr float kSurfaceThickness = 0.02f;
    // The surface box is centred on y 0, so its upper face lies at 0.01, not at 0.
    static constexpr float kSurfaceTop = kSurfaceThickness / 2.0f;  // where drag rays land

    InteractionScene() {
        // The layer table is shared by the whole process, so it is emptied before the names are
        // registered and again in the destructor. No test then inherits another's layers.
        np::PhysicsLayers::Reset();
        Enums::RegisterPhysicsLayerNames();
        engine.viewport().SetSize({540, 960});
    }
    ~InteractionScene() override { np::PhysicsLayers::Reset(); }

    void SetUp() override {
        np::GameObject& cameraObject = engine.CreateObject("Main Camera");
        cameraObject.SetTag(Enums::Tags::MainCamera);
        cameraObject.transform().SetPosition({0.0f, 20.0f, 0.0f});
        cameraObject.transform().SetEulerAngles({90.0f, 0.0f, 0.0f});
        camera = cameraObject.AddComponent<np::Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 5.0f;

        np::GameObject& plane = engine.CreateObject("DragSurface");
        plane.SetLayer(kDrag);
        plane.AddComponent<Interaction::DragSurface>(glm::vec3(100.0f, kSurfaceThickness, 100.0f));

        np::GameObject& object = engine.CreateObject("WorldInteractionController");
        picker = object.AddComponent<Interaction::ObjectPicker>();
        picker->targetMask = np::LayerMask::Of(kPickable);
        // All four interactors get the same blocking layer, so one box on kBlock concerns each of
        // them.
        picker->nonPickableLayerMask = np::LayerMask::Of(kBlock);
        dragger = object.AddComponent<Interaction::ObjectDragger>();
        dragger->draggableLayerMask = np::LayerMask::Of(kDrag);
        dragger->nonDraggableLayerMask = np::LayerMask::Of(kBlock);
        dropper = object.AddComponent<Interaction::ObjectDropper>();
        dropper->targetMask = np::LayerMask::Of(kDrag);
        dropper->nonDraggableLayerMask = np::LayerMask::Of(kBlock);
        clicker = object.AddComponent<Interaction::ObjectClicker>();
        clicker->targetMask = np::LayerMask::Of(np::PhysicsLayers::kDefault);
        clicker->nonClickableLayerMask = np::LayerMask::Of(kBlock);
        controller = object.AddComponent<Interaction::WorldInteractionController>();
        // This is only the starting mode; a test of attached dragging sets it to false after
        // SetUp.
        controller->UseDetachedMovement = true;
        controller->draggableLayerMask = np::LayerMask::Of(kDrag);

        np::Canvas& canvas = *engine.CreateObject("Hud").AddComponent<np::Canvas>();
        np::GameObject& buttonObject = engine.CreateObject("DoneButton");
        buttonObject.transform().SetParent(&canvas.rectTransform().transform(), false);
        auto* rect = buttonObject.AddComponent<np::RectTransform>();
        // Both anchors sit in the lower left corner and the pivot is the middle, so the anchored
        // position is the button's centre measured from that corner.
        rect->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
        rect->SetPivot({0.5f, 0.5f});
        rect->SetSizeDelta({160.0f, 100.0f});
        rect->SetAnchoredPosition(kButtonCentre);
        buttonObject.AddComponent<np::Image>();
        buttonObject.AddComponent<np::Button>();

        Frame();  // everything starts
    }

    // A tool the controller can drive, optionally with a pickable box around it.
    Interaction::InteractableEntity& Tool(glm::vec3 position, bool pickableBox = false, const char* name = "Tool") {
        // The tool is made after SetUp's frame, so its start work, such as finding the camera
        // movement manager, waits for the next Frame().
        np::GameObject& tool = engine.CreateObject(name);
        tool.transform().SetPosition(position);
        if (pickableBox) {
            tool.SetLayer(kPickable);
            tool.AddComponent<np::BoxCollider>(glm::vec3(0.0f), glm::vec3(0.6f));
        }
        return *tool.AddComponent<Interaction::InteractableEntity>();
    }
    // The size is in full edge lengths: a centre at x 2 with a width of 1.99 covers 1.005 to
    // 2.995.
    np::GameObject& Box(const char* name, int layer, glm::vec3 centre, glm::vec3 size) {
        np::GameObject& box = engine.CreateObject(name);
        box.SetLayer(layer);
        box.transform().SetPosition(centre);
        box.AddComponent<np::BoxCollider>(glm::vec3(0.0f), size);
        return box;
    }

    // Where the finger at a screen point meets the top of the drag plane, and the screen point
    // over a world point.
    glm::vec3 OnPlane(glm::vec2 pixels) const {
        const np::Ray ray = camera->ScreenPointToRay(pixels);
        // Solves origin.y + t * direction.y = kSurfaceTop for t. From y 20 straight down, t is
        // 19.99. No collider is consulted, so boxes on the plane don't change the result.
        return ray.GetPoint((ray.origin.y - kSurfaceTop) / -ray.direction.y);
    }
    glm::vec2 ScreenAt(glm::vec3 world) const { return glm::vec2(camera->WorldToScreenPoint(world)); }

    // The fixed step keeps damping predictable: a MovementDamping of 15 gives a factor of 15 / 60,
    // a quarter of the way per frame.
    void Frame() { engine.Frame(1.0 / 60.0); }
    void Press(glm::vec2 pixels) {
        // Position and press are both reported before the frame, so the press is seen at the new
        // point.
        pointer.ReportPosition(pixels);
        pointer.ReportPressed(true);
        Frame();
    }
    // The pressed state is left alone, so this drags after Press and merely hovers after Release.
    void MoveTo(glm::vec2 pixels) {
        pointer.ReportPosition(pixels);
        Frame();
    }
    // No position is reported, so the finger lifts where it last was; call MoveTo first to release
    // elsewhere.
    void Release() {
        pointer.ReportPressed(false);
        Frame();
    }

    // The engine is declared first because the systems below hold on to it while being built, and
    // members are destroyed in reverse order, so it outlives them.
    np::Engine engine;
    np::Tweener tweener{engine};
    np::PhysicsWorld physics{engine};
    np::PointerInput pointer{engine};
    np::UiSystem ui{engine};
    np::Camera* camera = nullptr;
    Interaction::ObjectPicker* picker = nullptr;
    Interaction::ObjectDragger* dragger = nullptr;
    Interaction::ObjectDropper* dropper = nullptr;
    Interaction::ObjectClicker* clicker = nullptr;
    Interaction::WorldInteractionController* controller = nullptr;
};

// Counts what an entity announces.
struct EntityEvents {
    // The handlers capture this object's address, so it must stay in place and outlive the last
    // event the entity raises. Only events after construction are counted.
    explicit EntityEvents(Interaction::InteractableEntity& entity) {
        entity.OnEnityPicked.Add([this] { ++picked; });
        entity.OnEnityDrop.Add([this] { ++dropped; });
    }
    int picked = 0;
    int dropped = 0;
};

}  // namespace InteractionTesting
