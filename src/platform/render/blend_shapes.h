#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/mesh.h"

namespace np {

// Blends a mesh's shape targets into its vertices: each target adds weight/100 of its
// offsets (weights 0..100, by target index; missing weights are 0). Normals are blended the
// same way and renormalised. Writes one position and one normal per vertex of the mesh.
void BlendShapeVertices(const Mesh& mesh, const std::vector<float>& weights, std::vector<glm::vec3>& positions,
                        std::vector<glm::vec3>& normals);

// A copy of the mesh with the weights baked in and no shape targets, for colliders and
// measures that must follow the deformed surface.
std::shared_ptr<Mesh> BakeBlendShapes(const Mesh& mesh, const std::vector<float>& weights);

}  // namespace np
