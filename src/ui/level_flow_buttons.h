#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace GameLoop {
struct CustomerData;
}

namespace UI {

// The two plain buttons that carry a level from one end to the other while the main menu
// and the reward screen are not in the game: "Play" once the customer is loaded, and
// "Continue" when the level is complete. They raise the same interface events those screens
// raise, so everything listening carries on unchanged.
class LevelFlowButtons : public np::Component {
public:
    np::Ref<np::GameObject> playButton;
    np::Ref<np::GameObject> continueButton;

    void ShowPlayButton(GameLoop::CustomerData* customer);
    void HidePlayButton();
    void ShowContinueButton(int levelNo);
    void HideContinueButton();
    // Bound to the buttons.
    void OnPlayPressed();
    void OnContinuePressed();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void HideBoth();
    void PopIn(np::GameObject& button);
};

}  // namespace UI
