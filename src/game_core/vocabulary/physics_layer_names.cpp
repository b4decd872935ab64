/*
 * Writes a fixed list of layer numbers and names into the platform's physics layer table, which
 * has to happen before a layer is looked up by name.
 */
#include "game_core/vocabulary/physics_layer_names.h"

#include <string>

#include "game_core/vocabulary/tags_and_layers.h"
#include "platform/physics/physics_layers.h"

namespace Enums {

namespace {
// Layers defines only names for these two, so their numbers are set here and other code finds them
// by name.
constexpr int kNailInteractablePartLayer = 12;
constexpr int kNailEdgeLayer = 13;
}  // namespace

void RegisterPhysicsLayerNames() {
    const std::pair<int, const char*> names[] = {
        {Layers::RemovableNailLayer, Layers::RemovableNailLayerName},
        {Layers::PaintableNailLayer, Layers::PaintableNailLayerName},
        {Layers::DragSurfaceLayer, Layers::DragSurfaceLayerName},
        {Layers::NonDraggableLayer, Layers::NonDraggableLayerName},
        {kNailInteractablePartLayer, Layers::NailInteractablePart},
        {kNailEdgeLayer, Layers::NailEdgeLayer},
        {Layers::PickableLayer, "Pickable"},
    };
    // SetName is called only where the current name differs.
    for (const auto& [layer, name] : names) {
        if (np::PhysicsLayers::Name(layer) != name) np::PhysicsLayers::SetName(layer, name);
    }
}

}  // namespace Enums
