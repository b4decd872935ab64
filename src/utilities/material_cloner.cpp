/*
 * Swaps the renderer's shared materials for copies in Awake, storing the originals first; the flag
 * chooses between one material and the whole list.
 */
#include "utilities/material_cloner.h"

#include "platform/render/mesh_renderer.h"
#include "platform/scene/game_object.h"

namespace Utility {

void MaterialCloner::Awake() {
    auto* renderer = gameObject().GetComponent<np::MeshRenderer>();
    if (!renderer) return;  // nothing drawn, nothing shared
    if (!isMultipleMaterials) {
        baseMaterial = renderer->sharedMaterial();
        if (baseMaterial) renderer->material();  // the renderer's own copy from now on
        return;
    }
    baseMaterials = renderer->sharedMaterials();
    std::vector<std::shared_ptr<np::Material>> copies;
    copies.reserve(baseMaterials.size());
    // An empty slot stays null, so every copy keeps the index of its original.
    for (const std::shared_ptr<np::Material>& m : baseMaterials) copies.push_back(m ? m->Clone() : nullptr);
    renderer->SetSharedMaterials(std::move(copies));
}

}  // namespace Utility
