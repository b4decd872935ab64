/*
 * Runs the decoration offer from its construction to its closing. Initialize resets the panel,
 * slides the banner in and schedules the two buttons. A click on the get button only asks for the
 * video; the claim comes back later through the UiManager's event. Claiming and declining both set
 * closing_, which shuts out further choices, then slide the banner out and schedule Hide. The
 * decoration is placed when that slide ends, and Hide passes control on to the HUD panel or,
 * without one, to the GameHub.
 */
#include "ui/decoration_panel.h"

#include "game_core/hubs/game_hub.h"
#include "game_core/hubs/ui_manager.h"
#include "game_core/records/nail_decoration_data.h"
#include "platform/log/log.h"
#include "platform/scene/game_object.h"
#include "platform/tween/tweener.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_sprites.h"
#include "platform/ui/ui_tweens.h"
#include "services/ads_manager.h"
#include "services/sound_manager.h"
#include "ui/game_play_ui_panel.h"
#include "ui/hud_look.h"
#include "ui/hud_pictures.h"
#include "ui/hud_widgets.h"
#include "ui/reward_pictures.h"

namespace UI {

void DecorationPanel::Awake() {
    // Keeps the authored place as the one to slide back to. With no banner set yet the field is
    // left alone, and the builder fills it in itself.
    if (np::RectTransform* rect = banner.get()) bannerInitialPos = rect->anchoredPosition();
    BindButtons();
}

void DecorationPanel::BindButtons() {
    // Both Awake and the builder call this. The flag stops a second subscription, which would run
    // each handler twice per click. While a button is still missing nothing is marked as bound, so
    // a later call can finish the job.
    if (bound_ || !getItBtn || !loseItBtn) return;
    bound_ = true;
    getItBtn->onClick.Add(this, &DecorationPanel::OnGetClicked);
    loseItBtn->onClick.Add(this, &DecorationPanel::OnLoseClicked);
}

void DecorationPanel::OnEnable() { UiManager::Instance()->OnDecorationClaimed.Add(this, &DecorationPanel::OnDecorationClaim); }

void DecorationPanel::OnDisable() {
    // The manager may already be gone when the panel is switched off, so this lookup accepts that
    // there is none.
    if (UiManager* ui = UiManager::InstanceIfAny()) ui->OnDecorationClaimed.Remove(this, &DecorationPanel::OnDecorationClaim);
}

void DecorationPanel::SetButton(np::Button* button, bool on) {
    if (button) button->gameObject().SetActive(on);
}

void DecorationPanel::Initialize(GameLoop::NailDecorationData* nailDecorationData, GamePlayUiPanel* gamePlayUiPanel) {
    // The flag is still set from the offer before. Left so, the buttons would not appear and a
    // claim would be ignored.
    closing_ = false;
    _nailDecorationData = nailDecorationData;
    _gamePlayUiPanel = gamePlayUiPanel;
    np::Tweener* tweener = np::Tweener::Find(engine());
    // The card hangs 250 below the banner, so with the banner waiting at +140 it would sit at
    // -110, on the screen. Zero scale hides it until the banner has arrived.
    if (np::GameObject* top = topPanel.get()) top->transform().SetLocalScale(glm::vec3(0.0f));
    if (np::RectTransform* rect = banner.get()) {
        rect->SetAnchoredPosition(bannerInitialPos);
        // Held as a Ref because the callback runs after the slide and must be able to tell that
        // the card is gone.
        np::Ref<np::GameObject> top(topPanel.get());
        if (tweener) {
            // The slide takes 0.5 s and the card's pop another 0.5 s, so the card is full size at
            // 1 s, just as the get button is due.
            np::UiTweens::AnchorMove(*tweener, *rect, bannerFinalPos, kSlideSeconds)
                .SetEase(np::Ease::InOutExpo)
                .OnComplete([tweener, top] {
                    if (top) tweener->Scale(top->transform(), 1.0f, kPopSeconds).SetEase(np::Ease::Spring);
                });
        } else {
            // Without a tweener the panel jumps to the end state, so the offer can still be
            // answered.
            rect->SetAnchoredPosition(bannerFinalPos);
            if (top) top->transform().SetLocalScale(glm::vec3(1.0f));
        }
    }
    SetButton(getItBtn.get(), false);
    SetButton(loseItBtn.get(), false);
    if (np::Image* picture = itemImg.get()) {
        picture->sprite = RewardPictures::DecorationPreview(nailDecorationData ? nailDecorationData->previewSprite : "");
        picture->rectTransform().SetSizeDelta(itemImgSize);
    }
    np::Ref<np::Button> get(getItBtn.get());
    np::Ref<np::Button> lose(loseItBtn.get());
    // closing_ is tested when the call fires, not when it is scheduled. With a claim at 2.5 s the
    // panel stays up until 3.5 s, and the decline button due at 3 s would otherwise pop up on the
    // leaving banner.
    engine().scheduler().Call(kGetButtonDelay, [this, get] {
        if (!closing_ && get) get->gameObject().SetActive(true);
    }, this, "ShowGetButton");
    engine().scheduler().Call(kLoseButtonDelay, [this, lose] {
        if (!closing_ && lose) lose->gameObject().SetActive(true);
    }, this, "ShowLoseButton");
}

void DecorationPanel::OnGetClicked() {
    // closing_ is not set here: if the video does not pay out, the player can still decline or ask
    // again.
    if (closing_ || !_nailDecorationData) return;
    Sounds::SoundManager::PlayButtonClick();
    // Nothing else changes until the break pays out (OnDecorationClaimed).
    Ads::AdsManager::Instance()->ShowDecorationRewardedVideo("decoration", _nailDecorationData->ID);
}

void DecorationPanel::OnDecorationClaim() {
    // A claim that arrives after a decline, or a second one, is dropped here, so the decoration is
    // put on once at most per offer.
    if (closing_) return;
    closing_ = true;
    SetButton(getItBtn.get(), false);
    SetButton(loseItBtn.get(), false);
    SlideBannerOut(true);
    // The delay of 1 s equals the slide out plus the card's shrinking (0.5 + 0.5), so the panel
    // goes off when both have played.
    engine().scheduler().Call(kHideDelay, [this] { Hide(); }, this, "Hide");
}

void DecorationPanel::OnLoseClicked() {
    if (closing_) return;
    // Set before anything else, so a second tap does nothing and a late claim no longer counts.
    closing_ = true;
    Sounds::SoundManager::PlayButtonClick();
    SetButton(getItBtn.get(), false);
    SetButton(loseItBtn.get(), false);
    SlideBannerOut(false);
    engine().scheduler().Call(kHideDelay, [this] { Hide(); }, this, "Hide");
}

void DecorationPanel::SlideBannerOut(bool putDecoration) {
    // Null stands for a declined offer. The choice is read now, so the callback does not depend on
    // the panel's field when the slide ends.
    GameLoop::NailDecorationData* decoration = putDecoration ? _nailDecorationData : nullptr;
    np::Ref<np::GameObject> top(topPanel.get());
    np::Tweener* tweener = np::Tweener::Find(engine());
    auto arrived = [tweener, top, decoration] {
        if (top && tweener) tweener->Scale(top->transform(), 0.0f, kPopSeconds).SetEase(np::Ease::Spring);
        if (decoration) {
            if (auto* gm = GameLoop::GameHub::InstanceIfAny()) gm->PutDecorationOnNail(decoration);
        }
    };
    np::RectTransform* rect = banner.get();
    if (rect && tweener) {
        // Stops a slide in that is still running. It would pull the banner the other way, and its
        // completion would pop the card up again.
        tweener->CancelAll(rect->gameObject());
        np::UiTweens::AnchorMove(*tweener, *rect, bannerInitialPos, kSlideSeconds).SetEase(np::Ease::InOutExpo).OnComplete(arrived);
    } else {
        if (rect) rect->SetAnchoredPosition(bannerInitialPos);
        // With no banner or no tweener there is no slide to wait for, so the ending runs at once
        // and a claimed decoration is still placed.
        arrived();
    }
}

void DecorationPanel::Hide() {
    // With a HUD panel the closing is left to it, and nothing more is done here.
    if (GamePlayUiPanel* hud = _gamePlayUiPanel.get()) {
        hud->ToggleDecorationUI(false);
        return;
    }
    // Without its screen the level must still end.
    gameObject().SetActive(false);
    if (auto* gm = GameLoop::GameHub::InstanceIfAny()) gm->OnDecorationUiOff();
}

// --- Building ----------------------------------------------------------------------------------

DecorationPanel* BuildDecorationPanel(np::Transform& hudContent) {
    using namespace HudWidgets;
    namespace Look = HudLook;
    np::RectTransform& root = Element(hudContent, "DecorationPanel");
    root.Stretch(0.0f);

    np::RectTransform& bannerRect = Element(root.transform(), "DecorationPanel.Banner", {460.0f, 96.0f});
    bannerRect.SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    bannerRect.SetPivot({0.5f, 0.5f});
    bannerRect.SetAnchoredPosition({0.0f, 140.0f});  // above the screen until it slides in
    SoftShadow(bannerRect, 40.0f, 14.0f, {0.0f, -6.0f}, Look::kShadow);
    RoundedLayer(bannerRect, "DecorationPanel.BannerBase", 40.0f, Look::kRoseDeep, 0.0f, {0.0f, -6.0f});
    RoundedLayer(bannerRect, "DecorationPanel.BannerFace", 40.0f, Look::kRose);
    Label(bannerRect, "DecorationPanel.Title", "A little extra?", 38.0f, Look::kWhite).shadow = true;

    // The card under the banner: picture and the two choices.
    np::RectTransform& top = Element(bannerRect.transform(), "DecorationPanel.Top", {400.0f, 400.0f});
    // A child of the banner, so it travels with it. Half the card is 200 and half the banner 48,
    // which leaves a gap of 2 between them.
    top.SetAnchoredPosition({0.0f, -250.0f});
    np::Image& face = ShadowedPanel(top.transform(), "DecorationPanel.Card", {400.0f, 400.0f}, 36.0f, Look::kCream, 18.0f,
                                    {0.0f, -8.0f});
    np::Transform& inside = face.rectTransform().transform();
    np::RectTransform& halo = Element(inside, "DecorationPanel.Halo", {190.0f, 190.0f});
    halo.SetAnchoredPosition({0.0f, 82.0f});
    AddImage(halo, RewardPictures::Sunburst(), np::Color::White());
    np::RectTransform& picture = Element(inside, "DecorationPanel.Item", {150.0f, 150.0f});
    picture.SetAnchoredPosition({0.0f, 82.0f});
    np::Image& item = AddImage(picture, nullptr, np::Color::White());
    np::RectTransform& caption = Element(inside, "DecorationPanel.Caption", {360.0f, 40.0f});
    caption.SetAnchoredPosition({0.0f, -34.0f});
    Label(caption, "DecorationPanel.CaptionText", "Put it on her nail", 26.0f, Look::kPlum, false);

    PillStyle getStyle;
    getStyle.size = {250.0f, 80.0f};
    getStyle.face = Look::kGold;
    getStyle.edge = Look::kGoldDeep;
    getStyle.fontSize = 34.0f;
    PillButton get = MakePillButton(inside, "DecorationGetButton", getStyle, "Get it", HudPictures::Play());
    get.root->SetAnchoredPosition({0.0f, -100.0f});

    np::RectTransform& lose = Element(inside, "DecorationLoseButton", {200.0f, 50.0f});
    lose.SetAnchoredPosition({0.0f, -168.0f});
    // The nearly clear face gives the plain text a touch area of the full 200 by 50.
    np::Image& loseFace = AddRounded(lose, 25.0f, Look::Rgb(255, 255, 255, 0.01f), true);
    Label(lose, "DecorationLoseButton.Label", "No thanks", 26.0f, Look::kRoseDeep);
    auto* loseButton = lose.gameObject().AddComponent<np::Button>();
    loseButton->targetGraphic = &loseFace;

    auto* panel = root.gameObject().AddComponent<DecorationPanel>();
    panel->topPanel = &top.gameObject();
    panel->banner = &bannerRect;
    panel->itemImg = &item;
    panel->getItBtn = get.button;
    panel->loseItBtn = loseButton;
    // The references are set only after the component was added, so the two things Awake does,
    // keeping the start place and binding the buttons, are done here by hand.
    panel->bannerInitialPos = bannerRect.anchoredPosition();
    panel->BindButtons();
    root.gameObject().SetActive(false);
    return panel;
}

}  // namespace UI
