/*
 * Manages a renderer's material slots and shape weights. The private flag is set only after
 * material() has put a non-null copy in the first slot, and both setters clear it, so the next
 * material() call clones again instead of editing a material others may hold.
 */
#include "platform/render/mesh_renderer.h"

#include <algorithm>

#include "platform/log/log.h"

namespace np {

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty()) {
        materials_.push_back(std::move(material));
    } else {
        materials_.front() = std::move(material);
    }
    privateFirst_ = false;
}

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    privateFirst_ = false;
}

std::shared_ptr<Material> MeshRenderer::material() {
    // The flag guarantees a filled first slot, so no empty check is needed.
    if (privateFirst_) return materials_.front();
    std::shared_ptr<Material> own = (materials_.empty() || !materials_.front())
                                        ? std::make_shared<Material>("Default-Material (Instance)")
                                        : materials_.front()->Clone();
    if (materials_.empty()) {
        materials_.push_back(own);
    } else {
        materials_.front() = own;
    }
    privateFirst_ = true;
    return own;
}

void MeshRenderer::SetBlendShapeWeight(int index, float weight) {
    // A shape index is small (a handful of targets per mesh); a wild one is a bug upstream.
    if (index < 0 || index > 4096) {
        Log::Error("MeshRenderer::SetBlendShapeWeight: shape index " + std::to_string(index) + " on \"" + name() +
                   "\" is out of range; ignored");
        return;
    }
    weight = std::clamp(weight, 0.0f, 100.0f);
    if (static_cast<size_t>(index) >= weights_.size()) {
        // An unset weight already reads as 0, so neither the list nor the revision needs to
        // change.
        if (weight == 0.0f) return;
        weights_.resize(static_cast<size_t>(index) + 1, 0.0f);
    }
    float& slot = weights_[static_cast<size_t>(index)];
    // Setting the same weight again must not move the revision, or MotionTracker would take the
    // object for changed.
    if (slot == weight) return;
    slot = weight;
    // Rescans the whole list, because a weight set to 0 may have been the last non-zero one.
    anyWeight_ = std::any_of(weights_.begin(), weights_.end(), [](float w) { return w != 0.0f; });
    ++weightsRevision_;
}

float MeshRenderer::GetBlendShapeWeight(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= weights_.size()) return 0.0f;
    return weights_[static_cast<size_t>(index)];
}

}  // namespace np
