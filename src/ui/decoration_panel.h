#pragma once

#include <glm/glm.hpp>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace np {
class Button;
class GameObject;
class Image;
class RectTransform;
class Transform;
}  // namespace np
namespace GameLoop {
struct NailDecorationData;
}

namespace UI {

class GamePlayUiPanel;

// The decoration offered after a polish level: a banner slides down with the decoration's
// picture; "Get it" (after 1 s) asks for the "decoration" sponsored break and, once it has paid
// out, the level controller flies the decoration onto a nail; "No thanks" (after 3 s) declines.
// Either way the banner slides out and the panel closes 1 s later, which ends the level's
// treatments. It listens for the reward only while it is switched on.
class DecorationPanel : public np::Component {
public:
    // --- Authored ---------------------------------------------------------------------------
    np::Ref<np::GameObject> topPanel;  // pops in once the banner has arrived
    np::Ref<np::RectTransform> banner;
    np::Ref<np::Image> itemImg;
    np::Ref<np::Button> getItBtn;
    np::Ref<np::Button> loseItBtn;
    glm::vec2 bannerFinalPos{0.0f, -250.0f};
    glm::vec2 itemImgSize{150.0f, 150.0f};  // the pictures' own size on the offer

    // --- State ------------------------------------------------------------------------------
    glm::vec2 bannerInitialPos{0.0f};
    GameLoop::NailDecorationData* _nailDecorationData = nullptr;
    np::Ref<GamePlayUiPanel> _gamePlayUiPanel;

    static constexpr float kSlideSeconds = 0.5f;
    static constexpr float kPopSeconds = 0.5f;
    static constexpr double kGetButtonDelay = 1.0;
    static constexpr double kLoseButtonDelay = 3.0;
    static constexpr double kHideDelay = 1.0;

    void Initialize(GameLoop::NailDecorationData* nailDecorationData, GamePlayUiPanel* gamePlayUiPanel);
    void OnGetClicked();
    void OnLoseClicked();
    void OnDecorationClaim();
    void Hide();
    bool isClosing() const { return closing_; }

    // Binds the buttons (the builder calls it once the references are set).
    void BindButtons();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetButton(np::Button* button, bool on);
    // The banner goes back up; once it is there the card pops away and, when taken, the
    // decoration is put on a nail.
    void SlideBannerOut(bool putDecoration);

    bool closing_ = false;
    bool bound_ = false;
};

// Builds the decoration offer under the HUD's content, switched off. Named elements:
// "DecorationPanel", "DecorationGetButton", "DecorationLoseButton".
DecorationPanel* BuildDecorationPanel(np::Transform& hudContent);

}  // namespace UI
