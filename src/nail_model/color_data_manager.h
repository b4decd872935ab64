#pragma once

#include <memory>

#include "game_core/singletons/singleton.h"
#include "nail_model/color_ref_data.h"
#include "nail_model/color_store_data.h"

namespace NailArt {

// The scene's way to the colour catalogue and its looks, and the base colour the player chose
// in this level (set by the palette the first time a colour is pressed when the colour panel
// shows only once).
class ColorDataManager : public GameLoop::Singleton<ColorDataManager> {
public:
    std::shared_ptr<ColorRefData> colorRefData;
    std::shared_ptr<ColorStoreData> colorStoreData;
    NailColorsData* currentlySelectedBaseColor = nullptr;

    void SetCurrentSelectedBasePaint(NailColorsData* color) { currentlySelectedBaseColor = color; }
    NailColorsData* GetCurrentBasePaint() const { return currentlySelectedBaseColor; }

    // Both from one catalogue: its entries and the looks it carries.
    void UseCatalogue(std::shared_ptr<ColorStoreData> store);
    // Every colour takes its stored record (unlocks the player earned), or writes its authored
    // one on a first run. Done when the catalogue starts, before the first customer asks for a
    // colour, so her request already sees what the player has unlocked.
    void LoadDataOfEveryColor();

protected:
    void Start() override { LoadDataOfEveryColor(); }
};

}  // namespace NailArt
