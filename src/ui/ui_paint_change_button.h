#pragma once

#include "game_core/vocabulary/color_id.h"
#include "platform/math/color.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/tween/tweener.h"

namespace np {
class Button;
class Image;
class Texture;
}  // namespace np
namespace NailArt {
struct NailColorsData;
}
namespace GameLoop {
struct ToolData;
}

namespace UI {

class GamePlayUiPanel;

// One polish bottle of the HUD's palette. Pressing it chooses its colour for the painting
// tools; a locked bottle carries a lock that asks for a rewarded video instead, and once the
// video pays out the colour is unlocked and chosen at once.
class UiPaintChangeButton : public np::Component {
public:
    Enums::ColorID selectedColorId = Enums::ColorID::None;
    Enums::ColorID colorId = Enums::ColorID::None;
    np::Ref<np::Image> buttonUI;          // the bottle picture
    np::Ref<np::Image> selectedTipImage;  // tinted with the polish colour
    np::Ref<np::GameObject> lockedGroupUi;
    np::Ref<np::Button> mainActionButton;
    NailArt::NailColorsData* nailColorData = nullptr;
    np::Ref<np::GameObject> unselectedUi;
    np::Ref<np::GameObject> selectedUi;
    np::Ref<np::GameObject> glowUi;
    bool isUnlocked = false;
    bool isSelected = false;
    bool isCorrectColor = false;
    np::Ref<GamePlayUiPanel> gamePlayUIPanel;
    // Whether the start of the base paint has been announced for the running activity
    // (shared by every bottle: only the first choice of an activity announces it).
    static inline bool isInvokedBasePaintEvent = false;

    void SetPaintColor(NailArt::NailColorsData* color, GamePlayUiPanel* panel);
    void RefreshButtonState();
    void OnChangeColorPress();
    void OnLockedButtonPress();
    void UnlockColor(NailArt::NailColorsData* color);
    void ToggleGlow(bool toggle);
    void CheckIfSelectedColorWasMyColor(const np::Texture* texture, np::Color color, Enums::ColorID id);
    void ResetPaintEvent(GameLoop::ToolData* tool);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowSelection();
    void PulseGlow(bool on);

    np::TweenId glowPulse_ = np::kNoTween;
};

}  // namespace UI
