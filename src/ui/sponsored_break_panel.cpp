/*
 * Runs a rewarded break inside the game and offers it to the mediation manager as its ad service.
 * A load marks one break as ready, showing it uses that up, and Update then counts down, raises
 * the reward once and closes the card after a short wait. Close can also come from the button at
 * any moment, and the events tell the listener how far the break got. BuildSponsoredBreak creates
 * the canvas and fills in the references that the panel animates.
 */
#include "ui/sponsored_break_panel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine.h"
#include "platform/log/log.h"
#include "platform/scene/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_sprites.h"
#include "services/mediation_plugin_manager.h"
#include "services/sound_manager.h"
#include "ui/button_press_pop.h"
#include "ui/fit_reference_frame.h"
#include "ui/hud_look.h"
#include "ui/hud_pictures.h"
#include "ui/hud_widgets.h"
#include "ui/reward_pictures.h"

namespace UI {

namespace {
using namespace HudWidgets;
namespace Look = HudLook;

constexpr int kBreakSortingOrder = 100;  // over the HUD, the flow buttons and every screen
constexpr glm::vec2 kCardSize{440.0f, 600.0f};
// The bottle's tones, one after another while it rocks.
constexpr std::array<np::Color, 5> kPolishTones = {Look::Rgb(236, 52, 96), Look::Rgb(250, 140, 60),
                                                   Look::Rgb(130, 96, 220), Look::Rgb(40, 186, 170),
                                                   Look::Rgb(70, 130, 230)};
constexpr std::array<glm::vec2, 4> kSparkleSpots = {glm::vec2(-120.0f, 70.0f), glm::vec2(118.0f, 100.0f),
                                                    glm::vec2(-96.0f, -62.0f), glm::vec2(126.0f, -40.0f)};

// Blends all four channels: t = 0 gives `a` and t = 1 gives `b`. Nothing is clamped, so the caller
// has to keep t in that range.
np::Color Mix(const np::Color& a, const np::Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

// In a panel made by BuildSponsoredBreak both references are still null at this point, so nothing
// happens here and the builder does the same two steps itself.
void SponsoredBreakPanel::Awake() {
    if (np::Button* close = closeButton.get()) close->onClick.Add(this, &SponsoredBreakPanel::Close);
    if (np::GameObject* shown = content.get()) shown->SetActive(false);
}

void SponsoredBreakPanel::Start() { Ads::MediationPluginManager::Instance()->UseService(this); }

void SponsoredBreakPanel::OnDestroy() {
    // Withdraws only if this panel is still the service in use, so that one installed later is
    // left in place.
    if (auto* adapter = Ads::MediationPluginManager::InstanceIfAny(); adapter && adapter->service() == this) {
        adapter->UseService(nullptr);
    }
}

void SponsoredBreakPanel::LoadRewardedAd() {
    // Nothing to fetch: the break is always at hand once it has been closed.
    if (showing_ || loaded_) return;
    // Set before the event, so a listener may show the break straight from its handler.
    loaded_ = true;
    OnRewardedAdLoaded.Raise();
}

void SponsoredBreakPanel::ShowRewardedAd() {
    if (!IsRewardedAdReady()) {
        OnRewardedAdDisplayFailed.Raise();
        return;
    }
    // Each load is good for one showing. All the state is reset before anything becomes visible,
    // because a previous break leaves its countdown and reward flag behind.
    loaded_ = false;
    showing_ = true;
    rewarded_ = false;
    remaining_ = countdownSeconds;
    closeIn_ = 0.0f;
    shownFor_ = 0.0f;
    if (np::GameObject* shown = content.get()) shown->SetActive(true);
    // The texts and the pose are set at once; otherwise the card could appear as the last break
    // left it until the next Update.
    ShowCountdown();
    Animate(0.0f);
    OnRewardedAdDisplayed.Raise();
}

void SponsoredBreakPanel::Update() {
    if (!showing_) return;
    // Real time: the game's own clocks are paused while the break shows.
    const float dt = static_cast<float>(engine().time().unscaledDeltaTime);
    shownFor_ += dt;
    Animate(shownFor_);
    if (!rewarded_) {
        // Stopped at zero, so a long frame cannot push the ring past full.
        remaining_ = std::max(0.0f, remaining_ - dt);
        ShowCountdown();
        if (remaining_ <= 0.0f) {
            // Set before the event is raised, so one showing pays out once. The wait before
            // closing starts counting in the next frame, because this branch returns.
            rewarded_ = true;
            closeIn_ = closeAfterRewardSeconds;
            Sounds::SoundManager::Play("RewardEarned", true);
            OnRewardedAdReceivedReward.Raise();
        }
        return;
    }
    closeIn_ -= dt;
    if (closeIn_ <= 0.0f) Close();
}

// Serves both the button and the end of the wait. Closing during the countdown raises the hidden
// event without a reward before it, which is how a listener can tell a break that was cut short.
void SponsoredBreakPanel::Close() {
    if (!showing_) return;
    Sounds::SoundManager::PlayButtonClick();
    // Cleared before the event, because LoadRewardedAd does nothing while a break is showing and a
    // listener may want to load the next one from its handler. It also turns a second call into a
    // no-op, so each showing is hidden once.
    showing_ = false;
    if (np::GameObject* shown = content.get()) shown->SetActive(false);
    OnRewardedAdHidden.Raise();
}

void SponsoredBreakPanel::ShowCountdown() {
    // Rounds up, so 4.2 seconds left reads 5 and the number vanishes only at the end. The small
    // subtraction absorbs float error: 3.00001 reads 3 and not 4.
    const int seconds = static_cast<int>(std::ceil(remaining_ - 1e-4f));
    if (np::Text* number = countdownText.get()) number->text = rewarded_ || seconds <= 0 ? "" : std::to_string(seconds);
    if (np::Image* ring = countdownRing.get()) {
        // The ring fills as time runs out: with 2 of 5 seconds left it stands at 0.6. A countdown
        // of zero length shows a full ring and avoids dividing by zero.
        ring->SetFillAmount(countdownSeconds > 0.0f ? 1.0f - remaining_ / countdownSeconds : 1.0f);
    }
    if (np::Text* line = caption.get()) {
        line->text = remaining_ <= 0.0f ? "Reward earned!" : "Your reward is on its way";
    }
}

// Every pose follows from t alone and nothing is accumulated, so a call with 0 puts the whole card
// back to its start.
void SponsoredBreakPanel::Animate(float t) {
    if (np::RectTransform* rays = sunburst.get()) rays->transform().SetLocalEulerAngles({0.0f, 0.0f, -t * 18.0f});
    if (np::RectTransform* rocking = bottle.get()) {
        rocking->transform().SetLocalEulerAngles({0.0f, 0.0f, std::sin(t * 2.6f) * 12.0f});
        // The bob runs at twice the speed of the rocking, so the bottle swells and shrinks twice
        // in each full swing of about 2.4 seconds.
        const float bob = 1.0f + 0.04f * std::sin(t * 5.2f);
        rocking->transform().SetLocalScale({bob, bob, 1.0f});
    }
    if (np::Image* body = bottleBody.get()) {
        // The polish cycles through the parlour's tones, blending from one into the next.
        const float phase = t * 0.7f;
        // The whole part of the phase picks the tone and the fraction is the blend. At t = 8 the
        // phase is 5.6, so the index wraps from 5 to 0 and the colour is 60 percent of the way
        // from the first tone to the second.
        const int from = static_cast<int>(std::floor(phase)) % static_cast<int>(kPolishTones.size());
        const int to = (from + 1) % static_cast<int>(kPolishTones.size());
        body->color = Mix(kPolishTones[static_cast<size_t>(from)], kPolishTones[static_cast<size_t>(to)],
                          phase - std::floor(phase));
    }
    // Card pop on arrival, in real time.
    if (np::RectTransform* face = card.get()) {
        // Runs from 0 to 1 in 0.35 seconds and then stays there. The scale starts at 0.85, rises a
        // little above 1 through the sine term and settles at 1 as that term dies away.
        const float k = std::min(1.0f, t / 0.35f);
        const float pop = 0.85f + 0.15f * (1.0f - (1.0f - k) * (1.0f - k)) + 0.04f * std::sin(k * 3.14159f);
        face->transform().SetLocalScale({pop, pop, 1.0f});
    }
    for (size_t i = 0; i < sparkles.size(); ++i) {
        np::RectTransform* sparkle = sparkles[i].get();
        if (!sparkle) continue;
        // Stays between 0.5 and 1. The offset of 1.7 per index keeps the sparkles from pulsing
        // together.
        const float s = 0.5f + 0.5f * std::abs(std::sin(t * 3.0f + static_cast<float>(i) * 1.7f));
        sparkle->transform().SetLocalScale({s, s, 1.0f});
        sparkle->transform().SetLocalEulerAngles({0.0f, 0.0f, t * 40.0f + static_cast<float>(i) * 25.0f});
    }
}

// --- Building ----------------------------------------------------------------------------------

SponsoredBreakPanel* BuildSponsoredBreak(np::Engine& engine) {
    np::GameObject& root = engine.CreateObject("SponsoredBreakUi");
    auto* canvas = root.AddComponent<np::Canvas>();
    canvas->sortingOrder = kBreakSortingOrder;
    root.AddComponent<FitReferenceFrame>();

    // Only this child is switched on and off. The panel component sits on the root, which is left
    // active and so can go on receiving its calls while the break is hidden.
    np::RectTransform& shown = Element(root.transform(), "SponsoredBreak");
    shown.Stretch(0.0f);
    // The veil takes every touch: nothing of the game is pressed through the break.
    AddImage(shown, nullptr, Look::Rgb(64, 34, 50, 0.72f), true);

    np::Image& face = ShadowedPanel(shown.transform(), "SponsoredBreak.Card", kCardSize, 40.0f, Look::kCream, 22.0f,
                                    {0.0f, -8.0f});
    // The parent of the face is used as the card, so the pop scales the face and all its contents
    // through one transform.
    np::RectTransform& cardRect = *face.rectTransform().parentRect();
    np::Transform& inside = face.rectTransform().transform();

    np::RectTransform& ribbon = Element(inside, "SponsoredBreak.Ribbon", {300.0f, 66.0f});
    ribbon.SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    ribbon.SetAnchoredPosition({0.0f, -6.0f});
    SoftShadow(ribbon, 33.0f, 10.0f, {0.0f, -4.0f}, Look::kShadow);
    RoundedLayer(ribbon, "SponsoredBreak.RibbonFace", 33.0f, Look::kRose);
    Label(ribbon, "SponsoredBreak.Title", "Sponsored break", 34.0f, Look::kWhite).shadow = true;

    np::RectTransform& stage = Element(inside, "SponsoredBreak.Stage", {300.0f, 300.0f});
    stage.SetAnchoredPosition({0.0f, 80.0f});
    np::RectTransform& rays = Element(stage.transform(), "SponsoredBreak.Sunburst", {300.0f, 300.0f});
    AddImage(rays, RewardPictures::Sunburst(), np::Color::White());
    np::RectTransform& bottleRect = Element(stage.transform(), "SponsoredBreak.Bottle", {110.0f, 170.0f});
    // The pivot near the bottom makes the bottle rock about its base and not about its middle.
    bottleRect.SetPivot({0.5f, 0.1f});
    bottleRect.SetAnchoredPosition({0.0f, -70.0f});
    // The body is an image of its own, under the glass and the cap, so the changing tone colours
    // the polish alone.
    np::Image& body = AddImage(bottleRect, HudPictures::BottleBody(), kPolishTones[0]);
    np::RectTransform& glass = Element(bottleRect.transform(), "SponsoredBreak.Glass");
    glass.Stretch(0.0f);
    AddImage(glass, HudPictures::BottleGlass(), np::Color::White());
    np::RectTransform& cap = Element(bottleRect.transform(), "SponsoredBreak.Cap");
    cap.Stretch(0.0f);
    AddImage(cap, HudPictures::BottleCapClosed(), np::Color::White());

    // Added before the rest is built because the loop below already writes to it. The panel's
    // sparkles array needs at least as many entries as there are spots.
    auto* panel = root.AddComponent<SponsoredBreakPanel>();
    for (size_t i = 0; i < kSparkleSpots.size(); ++i) {
        np::RectTransform& sparkle = Element(stage.transform(), "SponsoredBreak.Sparkle." + std::to_string(i), {44.0f, 44.0f});
        sparkle.SetAnchoredPosition(kSparkleSpots[i]);
        AddImage(sparkle, RewardPictures::Sparkle(), np::Color::White());
        panel->sparkles[i] = &sparkle;
    }

    np::RectTransform& timer = Element(inside, "SponsoredBreak.Timer", {128.0f, 128.0f});
    timer.SetAnchoredPosition({0.0f, -150.0f});
    SoftShadow(timer, 64.0f, 10.0f, {0.0f, -4.0f}, Look::kShadow);
    np::RectTransform& disc = Element(timer.transform(), "SponsoredBreak.TimerDisc", {128.0f, 128.0f});
    AddImage(disc, np::UiSprites::Circle(128.0f), Look::kWhite);
    np::RectTransform& track = Element(timer.transform(), "SponsoredBreak.TimerTrack", {118.0f, 118.0f});
    AddImage(track, np::UiSprites::Ring(118.0f, 10.0f), Look::kBlush);
    np::RectTransform& ring = Element(timer.transform(), "SponsoredBreak.TimerRing", {118.0f, 118.0f});
    // Same size and thickness as the track beneath, so the rose covers the blush exactly as it
    // fills from the top.
    np::Image& ringImage = AddImage(ring, np::UiSprites::Ring(118.0f, 10.0f), Look::kRose);
    ringImage.fillMethod = np::FillMethod::Radial360;
    ringImage.fillOrigin = np::FillOrigin::Top;
    ringImage.SetFillAmount(0.0f);
    np::RectTransform& gift = Element(timer.transform(), "SponsoredBreak.Gift", {64.0f, 64.0f});
    AddImage(gift, RewardPictures::GiftBadge(), np::Color::White());
    np::RectTransform& number = Element(timer.transform(), "SponsoredBreakCountdown", {60.0f, 60.0f});
    number.SetAnchoredPosition({44.0f, 44.0f});
    AddImage(number, np::UiSprites::Circle(60.0f), Look::kGold);
    // The "5" is only a first text; ShowCountdown replaces it as soon as a break is shown.
    np::Text& count = Label(number, "SponsoredBreakCountdown.Label", "5", 34.0f, Look::kWhite);

    np::RectTransform& line = Element(inside, "SponsoredBreak.Caption", {380.0f, 60.0f});
    line.SetAnchoredPosition({0.0f, -252.0f});
    np::Text& captionText = Label(line, "SponsoredBreak.CaptionText", "", 24.0f, Look::kPlum, false);

    np::RectTransform& close = Element(inside, "SponsoredBreakClose", {64.0f, 64.0f});
    close.SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
    close.SetAnchoredPosition({-14.0f, 14.0f});
    SoftShadow(close, 32.0f, 8.0f, {0.0f, -3.0f}, Look::kShadow);
    np::RectTransform& closeFace = Element(close.transform(), "SponsoredBreakClose.Face", {64.0f, 64.0f});
    np::Image& closeDisc = AddImage(closeFace, np::UiSprites::Circle(64.0f), Look::kPlum, true);
    np::RectTransform& cross = Element(close.transform(), "SponsoredBreakClose.Cross", {40.0f, 40.0f});
    AddImage(cross, RewardPictures::Cross(), np::Color::White());
    auto* closeButtonComponent = close.gameObject().AddComponent<np::Button>();
    closeButtonComponent->targetGraphic = &closeDisc;
    close.gameObject().AddComponent<ButtonPressPop>();

    panel->content = &shown.gameObject();
    panel->card = &cardRect;
    panel->countdownText = &count;
    panel->countdownRing = &ringImage;
    panel->caption = &captionText;
    panel->closeButton = closeButtonComponent;
    panel->sunburst = &rays;
    panel->bottle = &bottleRect;
    panel->bottleBody = &body;
    // Awake ran when the component was added, before the references were set.
    closeButtonComponent->onClick.Add(panel, &SponsoredBreakPanel::Close);
    // Hidden here at the end, so the break stays out of sight until ShowRewardedAd turns it on.
    shown.gameObject().SetActive(false);
    return panel;
}

}  // namespace UI
