#pragma once

#include "game_flow/singletons/singleton.h"
#include "platform/scene/game_object.h"
#include "platform/scene/ref.h"

namespace Interaction {

// Turns touches into pick, drag and drop calls on world objects. The level controller tells
// it which tool is the one the finger drives.
class WorldInteractionController : public GameLoop::Singleton<WorldInteractionController> {
public:
    void UpdateSpecificDragableEntity(np::GameObject* tool) { specificDragableEntity_ = np::Ref<np::GameObject>(tool); }
    np::GameObject* specificDragableEntity() const { return specificDragableEntity_.get(); }

private:
    np::Ref<np::GameObject> specificDragableEntity_;
};

}  // namespace Interaction
