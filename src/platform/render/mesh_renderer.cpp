#include "platform/render/mesh_renderer.h"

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

}  // namespace np
