#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/tween/tweener.h"

namespace np {
class Button;
class Image;
class Text;
}  // namespace np
namespace NailArt {
struct NailArtData;
}

namespace UI {

class GamePlayUiPanel;

// One nail shape of the HUD's shape list: its name and picture. Pressing it puts that shape's
// nails on the customer's hands, and she reacts to whether it is the shape she asked for. A
// locked shape carries a padlock that asks for a sponsored break instead; once the break pays
// out the shape is unlocked and chosen at once.
class NailShapeUiButton : public np::Component {
public:
    np::Ref<np::Text> nailShapeName;
    np::Ref<np::Image> nailShapeImage;
    NailArt::NailArtData* nailData = nullptr;
    bool isUnlocked = false;
    np::Ref<np::GameObject> lockGroup;  // the padlock overlay; its own button asks for the break
    np::Ref<np::GameObject> glow;
    np::Ref<np::Button> mainButton;
    np::Ref<GamePlayUiPanel> gamePlayUIPanel;

    void InitNailShape(NailArt::NailArtData* shape);
    void RefreshState();
    // Bound to the button.
    void OnNailShapeChanged();
    // Bound to the padlock.
    void UnlockNailShape();
    // The sponsored break for a shape has paid out.
    void UnlockNail(NailArt::NailArtData* shape);
    void ToggleGlow(bool toggle);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void PulseGlow(bool on);

    np::TweenId glowPulse_ = np::kNoTween;
};

}  // namespace UI
