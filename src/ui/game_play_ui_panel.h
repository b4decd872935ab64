#pragma once

#include "platform/scene/component.h"

namespace GameLoop {
struct NailDecorationData;
}

namespace UI {

// The screen shown while a customer is treated: activity progress, the stars of the polish
// removal and the decoration panel.
class GamePlayUiPanel : public np::Component {
public:
    void SetCurrentActivityProgress(float progress) { currentActivityProgress = progress; }
    // Stars left on the polish-removal bar (full until the removal rates the work).
    int GetNailRemoverStarsLeft() const { return starsLeft; }
    void ToggleDecorationUI(bool on) { decorationPanelOpen = on; }
    void InitializeDecorationPanel(GameLoop::NailDecorationData* decoration) { offeredDecoration = decoration; }

    float currentActivityProgress = 0.0f;
    int starsLeft = 3;
    bool decorationPanelOpen = false;
    GameLoop::NailDecorationData* offeredDecoration = nullptr;
};

}  // namespace UI
