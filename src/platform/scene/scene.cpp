/*
 * Picks out a scene's live top-level objects.
 */
#include "platform/scene/scene.h"

#include "platform/scene/game_object.h"

namespace np {

// Defined here because deleting the owned objects needs the complete GameObject type.
Scene::~Scene() = default;

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& object : objects_) {
        if (object->IsAlive() && object->transform().parent() == nullptr) roots.push_back(object.get());
    }
    return roots;
}

}  // namespace np
