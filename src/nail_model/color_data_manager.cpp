/*
 * Replaces catalogue and looks together and drops the selection, which could point into the old
 * catalogue.
 */
#include "nail_model/color_data_manager.h"

namespace NailArt {

void ColorDataManager::UseCatalogue(std::shared_ptr<ColorStoreData> store) {
    // Read before the move below empties store.
    colorRefData = store ? store->colorRef : nullptr;
    colorStoreData = std::move(store);
    currentlySelectedBaseColor = nullptr;
}

}  // namespace NailArt
