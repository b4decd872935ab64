/*
 * Finds a shape by name with a linear scan and returns its position in the mesh's own list; if
 * names repeat, the first one wins.
 */
#include "platform/animation/blend_shape_lookup.h"

#include "platform/render/mesh_filter.h"
#include "platform/scene/game_object.h"

namespace np {

int BlendShapeIndex(const GameObject& object, std::string_view shapeName) {
    const auto* filter = object.GetComponent<MeshFilter>();
    if (!filter || !filter->sharedMesh()) return -1;
    const auto& shapes = filter->sharedMesh()->blendShapes();
    for (size_t i = 0; i < shapes.size(); ++i) {
        if (shapes[i].name == shapeName) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace np
