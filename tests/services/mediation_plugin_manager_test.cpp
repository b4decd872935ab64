// The rewarded-video adapter against a scripted service: which reward each finished video
// grants, that nothing is granted for a video closed early, the pause of the game's clocks and
// sounds, the count of watched videos and the retries of a failed load.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game_core/hubs/ui_manager.h"
#include "game_core/vocabulary/ab_testing_manager.h"
#include "platform/engine.h"
#include "platform/scene/game_object.h"
#include "platform/store/preference_store.h"
#include "services/ads_manager.h"
#include "services/mediation_plugin_manager.h"
#include "services/rewarded_video_service.h"
#include "services/sound_manager.h"

namespace {

using Ads::MediationPluginManager;

// A service that is ready when told and reports what the test makes it report.
class ScriptedService : public Ads::RewardedVideoService {
public:
    // Loading is only counted and does not make a video ready; the tests set readiness and raise
    // the service's events themselves, so each step of a video's life happens when they choose.
    void LoadRewardedAd() override { ++loads; }
    bool IsRewardedAdReady() const override { return ready; }
    void ShowRewardedAd() override {
        ++shows;
        // Showing uses up the video, so a test that wants another one must set this flag again.
        ready = false;
    }
    bool ready = true;
    int loads = 0;
    int shows = 0;
};

// Joins the adapter, the ads manager and the sounds in one engine, with the scripted service in
// place of a real one. Each reward event appends its name to one list, so a test sees which reward
// came, how often, and whether a wrong one came with it.
class MediationPluginManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // These settings are static and outlast the engine, so they are reset before and after
        // each test; otherwise the test that sets ad_reward to 0 would switch rewards off for
        // those that follow.
        Enums::AbTestingManager::ResetToDefaults();
        engine.CreateObject("SoundManager").AddComponent<Sounds::SoundManager>();
        adapter = engine.CreateObject("MediationPluginManager").AddComponent<MediationPluginManager>();
        ads = engine.CreateObject("AdsManager").AddComponent<Ads::AdsManager>();
        adapter->UseService(&service);
        UI::UiManager& hub = *UI::UiManager::Instance();
        hub.OnRewardDoubleCallBack.Add([this] { granted.push_back("OnRewardDoubleCallBack"); });
        hub.OnTipJarRewardedVideoCompleted.Add([this] { granted.push_back("OnTipJarRewardedVideoCompleted"); });
        hub.OnColorUnlockedRewardedAd.Add([this](NailArt::NailColorsData*) { granted.push_back("OnColorUnlockedRewardedAd"); });
        hub.OnNailShapeRewardedVideoCompleted.Add([this](NailArt::NailArtData*) { granted.push_back("OnNailShapeRewardedVideoCompleted"); });
        hub.OnDecorationClaimed.Add([this] { granted.push_back("OnDecorationClaimed"); });
        hub.OnGiftBoxClaimed.Add([this] { granted.push_back("OnGiftBoxClaimed"); });
        // This event belongs to the adapter, not the hub, and carries the item, so the log also
        // shows that the requested name came through.
        adapter->OnUpgradeUnlocked.Add([this](const std::string& item) { granted.push_back("OnUpgradeUnlocked " + item); });
    }
    void TearDown() override {
        // The service is a member of the fixture, so the adapter lets go of it before the engine
        // shuts down and the service is destroyed.
        adapter->UseService(nullptr);
        engine.Shutdown();
        Enums::AbTestingManager::ResetToDefaults();
    }
    void Step(double seconds) {
        // Adding 0.5 rounds to the nearest frame instead of cutting off: 4.1 s is meant to be 246
        // frames, but the product can fall just below 246 and would be cut to 245.
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) engine.Frame(1.0 / 60.0);
    }
    int Watched() { return engine.prefs().GetInt("watch_rewarded", 0); }
    // True only when both the game clock is stopped and the music is paused.
    bool Paused() { return engine.time().timeScale == 0.0 && Sounds::SoundManager::Instance()->MusicAudioSource.paused(); }

    np::Engine engine;
    ScriptedService service;
    MediationPluginManager* adapter = nullptr;
    Ads::AdsManager* ads = nullptr;
    std::vector<std::string> granted;
};

// Walks each kind of request through the same sequence: request, pause, reward, resume, hidden.
// The reward event alone must grant, count and resume, since the checks come before the video is
// reported hidden.
TEST_F(MediationPluginManagerTest, EachFinishedVideoGrantsItsOwnReward) {
    struct Case {
        const char* what;
        std::function<void(Ads::AdsManager&)> request;
        std::string grant;
    };
    const std::vector<Case> cases = {
        {"double coins", [](Ads::AdsManager& a) { a.ShowDoubleRewardedVideo(); }, "OnRewardDoubleCallBack"},
        {"tip jar", [](Ads::AdsManager& a) { a.ShowTipJarRewardedVideo(); }, "OnTipJarRewardedVideoCompleted"},
        {"colour", [](Ads::AdsManager& a) { a.ShowColorRewardedVideo("color", nullptr); }, "OnColorUnlockedRewardedAd"},
        {"shape", [](Ads::AdsManager& a) { a.ShowNailShapeRewardedVideo(nullptr); }, "OnNailShapeRewardedVideoCompleted"},
        {"decoration", [](Ads::AdsManager& a) { a.ShowDecorationRewardedVideo("decoration", "Bow"); }, "OnDecorationClaimed"},
        {"gift box", [](Ads::AdsManager& a) { a.ShowGiftBoxRewardedVideo("gift_box", "Color", 7); }, "OnGiftBoxClaimed"},
        {"upgrade", [](Ads::AdsManager& a) { a.ShowStoreUpgradeRewardedVideo("upgrade", "Chair"); }, "OnUpgradeUnlocked Chair"},
    };
    int watched = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        granted.clear();
        service.ready = true;
        c.request(*ads);
        // The service is not renewed between cases, so its count runs on: 1 for the first case, 7
        // for the last.
        ASSERT_EQ(service.shows, watched + 1);
        EXPECT_TRUE(Paused()) << "the game stands still while the video plays";
        EXPECT_TRUE(granted.empty()) << "nothing before the video has been watched";
        service.OnRewardedAdReceivedReward.Raise();
        EXPECT_EQ(granted, std::vector<std::string>{c.grant});
        EXPECT_EQ(Watched(), ++watched);
        EXPECT_FALSE(Paused());
        // The adapter forgets the request once it is paid out, so the same request cannot be
        // granted again by a later event.
        EXPECT_TRUE(adapter->rewardedVideoType.empty());
        service.OnRewardedAdHidden.Raise();
    }
}

TEST_F(MediationPluginManagerTest, AVideoClosedEarlyOnlyResumesTheGame) {
    ads->ShowDecorationRewardedVideo("decoration", "Star");
    ASSERT_TRUE(Paused());
    // Read after the video was shown, so the one extra load expected below can only come from its
    // closing.
    const int loadsBefore = service.loads;
    service.OnRewardedAdHidden.Raise();
    EXPECT_FALSE(Paused());
    EXPECT_TRUE(granted.empty());
    EXPECT_EQ(Watched(), 0);
    EXPECT_EQ(service.loads, loadsBefore + 1) << "the next video is loaded at once";
    // A late reward notification without a request grants nothing either.
    adapter->rewardedVideoType.clear();
    service.OnRewardedAdReceivedReward.Raise();
    EXPECT_TRUE(granted.empty());
}

TEST_F(MediationPluginManagerTest, NoVideoReadyShowsNothingAndOnlyTheColourAsksForOne) {
    service.ready = false;
    // A baseline, so the checks count only the loads these requests cause and not any made during
    // setup.
    const int loads = service.loads;
    ads->ShowDecorationRewardedVideo("decoration", "Bow");
    EXPECT_EQ(service.loads, loads);
    ads->ShowColorRewardedVideo("color", nullptr);
    EXPECT_EQ(service.loads, loads + 1);
    EXPECT_EQ(service.shows, 0);
    EXPECT_FALSE(Paused());
    // Rewards switched off remotely: nothing is offered even with a video ready.
    service.ready = true;
    // With a video ready again, this switch is the only thing left that can stop the request.
    Enums::AbTestingManager::ad_reward = 0;
    ads->ShowDoubleRewardedVideo();
    EXPECT_EQ(service.shows, 0);
}

TEST_F(MediationPluginManagerTest, ASecondRequestWhileOneIsShowingIsIgnored) {
    ads->ShowDecorationRewardedVideo("decoration", "Bow");
    // Showing the first video cleared the flag; without setting it again the second request could
    // be refused merely because nothing was ready.
    service.ready = true;  // even a service that claims another is ready
    ads->ShowTipJarRewardedVideo();
    EXPECT_EQ(service.shows, 1);
    service.OnRewardedAdReceivedReward.Raise();
    // Only the first request's reward arrives, so the ignored one did not replace the stored type
    // either.
    EXPECT_EQ(granted, std::vector<std::string>{"OnDecorationClaimed"});
}

TEST_F(MediationPluginManagerTest, FailedLoadsRetryAfterGrowingDelaysAndASuccessResetsThem) {
    const int loads = service.loads;
    std::vector<double> delays;
    for (int failure = 1; failure <= 7; ++failure) delays.push_back(MediationPluginManager::RetryDelayAfter(failure));
    // The delay is 2 to the power of the failure count, held at 64 s: the sixth failure gives 64,
    // and the seventh would give 128 but stays at 64.
    EXPECT_EQ(delays, (std::vector<double>{2, 4, 8, 16, 32, 64, 64}));
    service.OnRewardedAdLoadFailed.Raise();
    // 1.9 s is 114 frames, just short of the 2 s delay; the next 0.2 s brings the total to 2.1 s
    // and past it.
    Step(1.9);
    EXPECT_EQ(service.loads, loads);
    Step(0.2);
    EXPECT_EQ(service.loads, loads + 1) << "retried after 2 s";
    // A second failure with no success between, so the attempt count goes on to 2 and the delay
    // doubles to 4 s.
    service.OnRewardedAdLoadFailed.Raise();
    EXPECT_EQ(adapter->retryAttempt, 2);
    // The retry clock is real time: a video paused game still retries.
    engine.time().timeScale = 0.0;
    Step(4.1);
    EXPECT_EQ(service.loads, loads + 2) << "then after 4 s";
    engine.time().timeScale = 1.0;
    service.OnRewardedAdLoaded.Raise();
    // Back at zero, so the next failure would start again with the 2 s delay.
    EXPECT_EQ(adapter->retryAttempt, 0);
}

}  // namespace
