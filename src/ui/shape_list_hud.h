#pragma once

namespace np {
class RectTransform;
}

namespace UI {

class GamePlayUiPanel;

// Builds the HUD's shape list under `hud` and hands its parts to `panel`: a tray at the bottom
// of the screen holding the customer's wish ("She wants" with the shape's picture and name)
// over a row of shape buttons (picture, name, padlock when locked, a glow for the
// recommended one). It starts hidden; the panel fills and shows it for each shape choice.
void BuildShapeList(np::RectTransform& hud, GamePlayUiPanel& panel);

}  // namespace UI
