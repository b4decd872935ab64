#pragma once

#include "game_core/vocabulary/nail_layer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/ref.h"

namespace Prefabs::NailSet {

// One layer of a nail set: which layer it is and the object holding that layer's meshes for
// every nail. Switching the layer switches this object, and all nails under it, on or off.
struct NailLayerGameObject {
    Enums::NailLayer NailLayer = Enums::NailLayer::DummyNail;
    np::Ref<np::GameObject> NailLayerGameObjectReference;
};

}  // namespace Prefabs::NailSet
