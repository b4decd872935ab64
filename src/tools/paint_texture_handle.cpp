/*
 * Looks a raw texture pointer up among the colour catalogue's shared handles, comparing by
 * address.
 */
#include "tools/paint_texture_handle.h"

#include "nail_model/color_data_manager.h"

std::shared_ptr<const np::Texture> SharedPaintTexture(const np::Texture* texture) {
    if (!texture) return nullptr;
    if (auto* colours = NailArt::ColorDataManager::InstanceIfAny(); colours && colours->colorRefData) {
        for (const auto& handler : colours->colorRefData->colorReferencesHandler) {
            if (handler.nailPolishTexture.get() == texture) return handler.nailPolishTexture;
        }
    }
    // An empty owner means no reference count, so this handle never deletes the texture.
    return std::shared_ptr<const np::Texture>(std::shared_ptr<const np::Texture>(), texture);
}
