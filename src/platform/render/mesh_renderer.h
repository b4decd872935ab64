#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/material.h"
#include "platform/scene/component.h"

namespace np {

// Draws its object's mesh with one material per sub-mesh. The materials are shared with
// whoever else holds them; material() switches this renderer to a private copy of its first
// material, taken on the first call, so later changes through it touch this renderer only.
// A disabled renderer (or one on an inactive object) is not drawn.
class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(std::shared_ptr<Material> material) { SetSharedMaterial(std::move(material)); }

    // The first material, or none.
    std::shared_ptr<Material> sharedMaterial() const {
        return materials_.empty() ? nullptr : materials_.front();
    }
    // Replaces the first material (adds it to an empty list); forgets a private copy.
    void SetSharedMaterial(std::shared_ptr<Material> material);

    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);

    // This renderer's own first material: a clone of the shared one on the first call (a new
    // default material when there is none), the same object afterwards.
    std::shared_ptr<Material> material();
    bool hasPrivateMaterial() const { return privateFirst_; }

    // Shape weights of a deformable mesh, 0..100 per shape target of the mesh (weights are
    // clamped). Targets never set weigh 0. The renderer blends them in on the CPU, only when
    // a weight or the mesh changed.
    void SetBlendShapeWeight(int index, float weight);
    float GetBlendShapeWeight(int index) const;
    const std::vector<float>& blendShapeWeights() const { return weights_; }
    bool hasBlendShapeWeights() const { return anyWeight_; }
    // Counts weight changes.
    std::uint64_t blendShapeRevision() const { return weightsRevision_; }

    bool castShadows = true;
    bool receiveShadows = true;

private:
    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<float> weights_;
    std::uint64_t weightsRevision_ = 0;
    bool anyWeight_ = false;
    bool privateFirst_ = false;
};

}  // namespace np
