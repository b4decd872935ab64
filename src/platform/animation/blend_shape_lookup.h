#pragma once

#include <string_view>

namespace np {

class GameObject;

// Index of the named shape target in the mesh the object shows (its MeshFilter's shared mesh);
// -1 when the object has no mesh or the mesh has no such shape.
int BlendShapeIndex(const GameObject& object, std::string_view shapeName);

}  // namespace np
