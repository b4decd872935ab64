/*
 * Applies weighted shape offsets to a mesh's positions and normals on the CPU. BlendShapeVertices
 * fills the caller's arrays, and BakeBlendShapes moves those results into a new mesh along with
 * the source's UVs, colours and triangles.
 */
#include "platform/render/blend_shapes.h"

#include <algorithm>
#include <cmath>

namespace np {

void BlendShapeVertices(const Mesh& mesh, const std::vector<float>& weights, std::vector<glm::vec3>& positions,
                        std::vector<glm::vec3>& normals) {
    const size_t count = mesh.vertices().size();
    positions.assign(mesh.vertices().begin(), mesh.vertices().end());
    normals.resize(count);
    const auto& sourceNormals = mesh.normals();
    // A vertex without a source normal gets straight up, so both outputs match the vertex count.
    for (size_t i = 0; i < count; ++i) normals[i] = i < sourceNormals.size() ? sourceNormals[i] : glm::vec3(0, 1, 0);

    bool normalsMoved = false;
    const size_t targets = std::min(weights.size(), mesh.blendShapes().size());
    for (size_t t = 0; t < targets; ++t) {
        // Weights are percentages: 50 adds half of the offset. Values outside 0..100 are not
        // clamped and extrapolate.
        const float w = weights[t] / 100.0f;
        if (w == 0.0f) continue;
        const Mesh::BlendShape& shape = mesh.blendShapes()[t];
        const size_t n = std::min(count, shape.deltaVertices.size());
        for (size_t i = 0; i < n; ++i) positions[i] += shape.deltaVertices[i] * w;
        const size_t nn = std::min(count, shape.deltaNormals.size());
        for (size_t i = 0; i < nn; ++i) normals[i] += shape.deltaNormals[i] * w;
        normalsMoved = normalsMoved || nn > 0;
    }
    // Without normal offsets the source normals are passed on unchanged, not even renormalised.
    if (!normalsMoved) return;
    for (glm::vec3& n : normals) {
        const float len = glm::length(n);
        // Offsets can cancel a normal out; up replaces it, as dividing by a length near zero would
        // give unusable values.
        n = len > 1e-12f ? n / len : glm::vec3(0, 1, 0);
    }
}

std::shared_ptr<Mesh> BakeBlendShapes(const Mesh& mesh, const std::vector<float>& weights) {
    auto baked = std::make_shared<Mesh>(mesh.name + " (Baked)");
    std::vector<glm::vec3> positions, normals;
    BlendShapeVertices(mesh, weights, positions, normals);
    baked->SetVertices(std::move(positions));
    baked->SetNormals(std::move(normals));
    baked->SetUV(mesh.uv());
    baked->SetColors(mesh.colors());
    for (int s = 0; s < mesh.subMeshCount(); ++s) baked->SetTriangles(mesh.triangles(s), s);
    // Runs after the deformed positions are set, so the bounds fit the baked shape and not the
    // source.
    baked->RecalculateBounds();
    return baked;
}

}  // namespace np
