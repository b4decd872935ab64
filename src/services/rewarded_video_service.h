#pragma once

#include "platform/events/event.h"

namespace Ads {

// What the game needs of an ad-mediation service for rewarded videos: keep one video loaded,
// say whether it is ready, show it, and report back. The game ships with an offline stand-in
// (the sponsored break of the gameplay screen); a networked service plugs in the same way.
// Every notification arrives on the main thread.
class RewardedVideoService {
public:
    virtual ~RewardedVideoService() = default;

    virtual void LoadRewardedAd() = 0;
    virtual bool IsRewardedAdReady() const = 0;
    virtual void ShowRewardedAd() = 0;

    np::Event<> OnRewardedAdLoaded;
    np::Event<> OnRewardedAdLoadFailed;
    np::Event<> OnRewardedAdDisplayFailed;
    np::Event<> OnRewardedAdDisplayed;
    // The player closed the video, watched to the end or not.
    np::Event<> OnRewardedAdHidden;
    // The video was watched to the end: the reward is earned.
    np::Event<> OnRewardedAdReceivedReward;
};

}  // namespace Ads
