#pragma once

namespace np {
class RectTransform;
class Slider;
}  // namespace np

namespace UI {

// The bar that fills while the nail-art brush loads its paint on a nail: display only, hidden
// until a loading stroke begins, on the HUD just under the progress bar. The brush finds it by
// its tag, Enums::Tags::BrushLoadingSlider (also its name).
np::Slider& BuildBrushLoadingSlider(np::RectTransform& hud);

}  // namespace UI
