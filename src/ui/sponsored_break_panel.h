#pragma once

#include <array>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "services/rewarded_video_service.h"

namespace np {
class Button;
class Engine;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace np

namespace UI {

// The rewarded video the game ships with, offline: a full-screen "Sponsored break" over the
// game with a turning sunburst, a rocking polish bottle and a countdown. The reward is earned
// only when the countdown runs out (it then closes by itself a moment later); closing it early
// earns nothing. It runs on real time, since the game's own clocks stand still while it shows,
// and it takes every touch so nothing underneath is pressed by mistake. It plugs itself into
// the mediation adapter while it exists.
class SponsoredBreakPanel : public np::Component, public Ads::RewardedVideoService {
public:
    // --- Authored ---------------------------------------------------------------------------
    float countdownSeconds = 5.0f;
    float closeAfterRewardSeconds = 0.8f;
    np::Ref<np::GameObject> content;  // what shows and hides
    np::Ref<np::RectTransform> card;
    np::Ref<np::Text> countdownText;
    np::Ref<np::Image> countdownRing;
    np::Ref<np::Text> caption;
    np::Ref<np::Button> closeButton;
    np::Ref<np::RectTransform> sunburst;
    np::Ref<np::RectTransform> bottle;
    np::Ref<np::Image> bottleBody;
    std::array<np::Ref<np::RectTransform>, 4> sparkles;

    // --- RewardedVideoService -----------------------------------------------------------------
    void LoadRewardedAd() override;
    bool IsRewardedAdReady() const override { return loaded_ && !showing_; }
    void ShowRewardedAd() override;

    bool isShowing() const { return showing_; }
    // Real seconds left on the countdown (0 once the reward is earned).
    float secondsLeft() const { return remaining_; }
    // Bound to the close button: ends the break, with the reward only if it was earned.
    void Close();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ShowCountdown();
    void Animate(float realTime);

    bool loaded_ = false;
    bool showing_ = false;
    bool rewarded_ = false;
    float remaining_ = 0.0f;
    float closeIn_ = 0.0f;
    float shownFor_ = 0.0f;
};

// Builds the break's canvas (over every other screen) with the panel on it, hidden. Named
// elements: "SponsoredBreak" (the whole break), "SponsoredBreakClose" (its close button).
SponsoredBreakPanel* BuildSponsoredBreak(np::Engine& engine);

}  // namespace UI
