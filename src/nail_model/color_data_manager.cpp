/*
 * Switches the scene to a colour catalogue and loads its entries' stored state.
 */
#include "nail_model/color_data_manager.h"

namespace NailArt {

void ColorDataManager::UseCatalogue(std::shared_ptr<ColorStoreData> store) {
    // Read before the move below empties `store`.
    colorRefData = store ? store->colorRef : nullptr;
    colorStoreData = std::move(store);
    // The old selection points into the previous catalogue, which may now be freed.
    currentlySelectedBaseColor = nullptr;
}

void ColorDataManager::LoadDataOfEveryColor() {
    if (!colorStoreData) return;
    for (const auto& color : colorStoreData->nailColorOptions) {
        if (color) color->LoadDataIfNeeded();
    }
}

}  // namespace NailArt
