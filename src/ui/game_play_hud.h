#pragma once

namespace np {
class Engine;
}
namespace NailArt {
class ColorStoreData;
}

namespace UI {

class GamePlayUiPanel;

// Builds the interface of the Gameplay scene: the HUD (progress bar, polish palette, done
// button, end-of-level flash) on one canvas and the Play / Continue buttons on a canvas above
// it, laid out for a 540x960 portrait frame and anchored to the screen's edges so they keep
// their places on other screens. Every element that can be pressed has a name scripts can
// click ("PlayButton", "ContinueButton", "DoneButton", "ColorButton.<ColorID>").
// Call it while the scene is being built; returns the HUD panel.
GamePlayUiPanel* BuildGamePlayHud(np::Engine& engine, NailArt::ColorStoreData* colors);

}  // namespace UI
