#pragma once

#include <string>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace np {
class GameObject;
class Image;
class Text;
}  // namespace np
namespace GameLoop {
struct CustomerData;
}

namespace UI {

// What the customer asked for, in a card beside the progress bar: the polish she wants as a
// bottle in its colour with the colour's name under it, so that every player, colour-blind
// ones too, can match it to the palette. Shown once the camera is at the hands (when the
// customer-feedback features are on), hidden when the level finishes.
class OrderPreviewPanel : public np::Component {
public:
    np::Ref<np::GameObject> panel;  // shown and hidden
    np::Ref<np::Image> bottle;      // tinted with the requested colour
    np::Ref<np::Text> colourName;

    // Takes the order of this customer: her requested polish, if she asked for one.
    void Initialize(const GameLoop::CustomerData& customer);
    void TogglePanel(bool toggle);
    bool showsOrder() const { return hasOrder_; }

    // The name a player reads for a colour identifier: "Gloss_Red" reads "Red".
    static std::string ColourNameOf(const std::string& identifier);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnGameStarted(GameLoop::CustomerData* customer);
    void OnCameraFocusedOnHand();
    void OnGameFinish();

    bool hasOrder_ = false;
};

}  // namespace UI
