#pragma once

#include <glm/glm.hpp>

#include "game_core/singletons/singleton.h"
#include "interaction/interactor_interfaces.h"
#include "platform/physics/physics_layers.h"
#include "platform/scene/game_object.h"
#include "platform/scene/ref.h"

namespace Interaction {

class ObjectPicker;
class ObjectDragger;
class ObjectDropper;
class ObjectClicker;

// Turns the primary pointer into pick, click, drag and drop calls: a press picks and clicks, a
// held finger drags, lifting drops. It reads the pointer once per frame and drives the four
// interactors on its own object. In play the level controller pins the current tool here, so a
// touch anywhere outside the interface drags that tool, keeping the tool's offset from the
// point first touched. Anything the pointer does over the interface is ignored.
class WorldInteractionController : public GameLoop::Singleton<WorldInteractionController> {
public:
    float dragRange = 10.0f;  // pixels, for IsInRange
    // When set, every press drags AlwaysConnectedObject rather than what the picker picked.
    bool AlwaysDragSpecificObject = false;
    np::Ref<np::GameObject> AlwaysConnectedObject;
    // Read by the dragged entity: follow the finger's displacement rather than the finger itself.
    bool UseDetachedMovement = false;
    // The surface the press is projected onto to measure OffsetFromTapPoint.
    np::LayerMask draggableLayerMask;
    // The object of the current gesture.
    np::Ref<np::GameObject> targetGameObject;
    np::Ref<ObjectPicker> objectPicker;
    np::Ref<ObjectDragger> objectDragger;
    np::Ref<ObjectDropper> objectDropper;
    np::Ref<ObjectClicker> objectClicker;
    glm::vec2 tapPoint{0.0f};           // pixels, where the press went down
    glm::vec2 dragPoint{0.0f};          // pixels, this held frame
    glm::vec2 previousDragPoint{0.0f};  // pixels, the held frame before
    // Target position minus the world point under the press; kept when the press misses the surface.
    glm::vec3 OffsetFromTapPoint{0.0f};
    float raycastMaxDistance = 5000.0f;

    // Pins the object that every press drags (the current tool).
    void UpdateSpecificDragableEntity(np::GameObject* alwaysConnectedObjectForDragging);
    np::GameObject* specificDragableEntity() const { return AlwaysConnectedObject.get(); }
    // Back to dragging whatever the press picked.
    void SwitchWorldInteractionToPickableTapAndDrag() { AlwaysDragSpecificObject = false; }
    np::GameObject* GetPickedObject() const { return targetGameObject.get(); }
    // True when the two screen points are further apart than dragRange.
    bool IsInRange(glm::vec2 clickPoint, glm::vec2 point) const;
    bool IsPointerOverUIObject() const;
    // The object carrying the pickable component; none for none or for a non-component.
    static np::GameObject* GetGameObject(IPickable* pickable);
    // Forgets the gesture: the picked, dragged and dropped objects and the target.
    void ResetInteractables();

protected:
    void Start() override;
    void Update() override;

private:
    void FindInteractors();
    void Press(glm::vec2 position);
    void Release();
};

}  // namespace Interaction
