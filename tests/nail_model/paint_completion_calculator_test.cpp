// The paint-coverage measure: coverage from the counter, progress to the HUD behind the level
// tracker, and the single completion announcement with its wait, shine and flavour.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "nail_model/completion_test_support.h"
#include "nail_model/paint_completion_calculator.h"
#include "platform/log/log.h"
#include "platform/paint/channel_counter.h"
#include "platform/paint/paint_texture.h"
#include "platform/particles/particle_system.h"
#include "services/progress_tracker.h"

namespace nail_model_test {
namespace {

using Prefabs::NailSet::PaintCompletionCalculator;

// The tests advance time in fixed steps of this length, so an event that falls due between two
// frames is seen up to one step late. The timing tolerances below allow for that.
constexpr double kFrame = 1.0 / 60.0;

// A layer whose paint texture has exactly as many painted texels as a test asks for.
class PaintCompletionTest : public ::testing::Test {
protected:
    void SetUp() override { events = std::make_unique<CompletionEvents>(engine); }
    // The engine is shut down before the fixture's members are destroyed, so the event recorder
    // and the texture still exist while its objects are taken down.
    void TearDown() override { engine.Shutdown(); }

    // A calculator on a layer below the hands; the hands carry a tracker when asked.
    PaintCompletionCalculator& Layer(int texels, bool withTracker = true, bool tracking = true) {
        // The parent chain is built from the top down, Hands, then NailSet, then the layer, and
        // the calculator is added last. It picks up its tracker when it is created, so a tracker
        // added after it would not be found.
        np::GameObject& hands = engine.CreateObject("Hands");
        if (withTracker) {
            tracker = hands.AddComponent<Analytics::ProgressTracker>();
            tracker->isTrackingProgress = tracking;
        }
        np::GameObject& set = engine.CreateObject("NailSet");
        set.transform().SetParent(&hands.transform(), false);
        layer = &engine.CreateObject("PaintableBase");
        layer->transform().SetParent(&set.transform(), false);
        // The texture is a single row, so its width is its texel count and Paint(n) can set an
        // exact number of painted texels.
        texture = np::PaintTexture::Create("Paint", texels, 1);
        counter = layer->AddComponent<np::ChannelCounter>();
        counter->SetTexture(texture);
        shine = layer->AddComponent<np::ParticleSystem>();
        // Emission is switched off here so that finding it on later shows that the calculator
        // started the shine.
        shine->SetEmissionEnabled(false);
        auto* calculator = layer->AddComponent<PaintCompletionCalculator>();
        calculator->paintCounter = np::Ref<np::ChannelCounter>(counter);
        calculator->ShineParticlesSystem = np::Ref<np::ParticleSystem>(shine);
        return *calculator;
    }
    // The first `n` texels painted, the rest clear.
    void Paint(int n) {
        np::PaintTexture::Writer writer(*texture);
        const std::uint8_t on[4] = {255, 0, 0, 255}, off[4] = {0, 0, 0, 0};
        // The whole row is rewritten on each call, so a smaller n than before takes paint away,
        // and Paint(0) clears the layer.
        for (int x = 0; x < texture->width(); ++x) writer.Write(x, 0, x < n ? on : off);
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Frame(kFrame);
    }

    // Declared first and therefore destroyed last, after the recorder that was built on it.
    np::Engine engine;
    std::unique_ptr<CompletionEvents> events;
    // Stays null when a test asks for no tracker, which lets the gate test compare it directly
    // with what the calculator found.
    Analytics::ProgressTracker* tracker = nullptr;
    np::GameObject* layer = nullptr;
    std::shared_ptr<np::PaintTexture> texture;
    np::ChannelCounter* counter = nullptr;
    np::ParticleSystem* shine = nullptr;
};

struct ThresholdCase {
    int painted;
    // The number of painted texels that counts as 100 percent. It is independent of the texture's
    // size, so coverage can pass 100.
    float limit;
    bool completes;
};

class PaintCompletionThreshold : public PaintCompletionTest, public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(PaintCompletionThreshold, CompletesOnlyStrictlyAboveTheThreshold) {
    const ThresholdCase& c = GetParam();
    // The texture is wider than the largest painted count in the cases, 1241, so no case is cut
    // short by the row's length.
    PaintCompletionCalculator& calculator = Layer(2000);
    calculator.totalMeshLimit = c.limit;
    // With this set, completion raises the finished-but-wait event in place of the delayed finish,
    // so one frame is enough to see the outcome.
    calculator.dontInvokeFinishActivity = true;
    Paint(c.painted);
    Step();
    EXPECT_FLOAT_EQ(calculator.paintedPercentage, static_cast<float>(c.painted * 100.0 / c.limit));
    // Progress is coverage divided by the 99.2 threshold, not by 100, so the bar is full exactly
    // at the threshold. 496 of 1000 texels gives 49.6 percent and a progress of 0.5, and 993 gives
    // slightly more than 1.
    EXPECT_FLOAT_EQ(events->panel->currentActivityProgress, calculator.paintedPercentage / 99.2f);
    EXPECT_EQ(calculator.shouldRemoveLayers, c.completes);
    EXPECT_EQ(events->finishedButWait, c.completes ? 1 : 0);
    EXPECT_EQ(shine->emissionEnabled(), c.completes);
}

// The cases close in on the threshold from both sides with two different limits. 1240 of 1250 is
// 99.2 percent and must not complete, while 1241 of 1250 is 99.28 and must. 1100 of 1000 shows
// that coverage is not clamped at 100.
INSTANTIATE_TEST_SUITE_P(
    Coverage, PaintCompletionThreshold,
    ::testing::Values(ThresholdCase{0, 1000, false}, ThresholdCase{991, 1000, false},
                      ThresholdCase{992, 1000, false},  // exactly 99.2 percent
                      ThresholdCase{1240, 1250, false},  // exactly 99.2 percent again
                      ThresholdCase{993, 1000, true}, ThresholdCase{1241, 1250, true}, ThresholdCase{1000, 1000, true},
                      ThresholdCase{1100, 1000, true}));

TEST_F(PaintCompletionTest, FirstFrameAboveTheThresholdCompletesAndProgressMayPassOne) {
    PaintCompletionCalculator& calculator = Layer(1200);
    calculator.totalMeshLimit = 1000;
    calculator.dontInvokeFinishActivity = true;
    // The last value lands on the threshold itself, so the single texel added afterwards is what
    // completes the layer.
    for (int painted : {500, 900, 992}) {
        Paint(painted);
        Step();
        EXPECT_EQ(events->finishedButWait, 0) << painted;
        EXPECT_FALSE(calculator.shouldRemoveLayers) << painted;
    }
    Paint(993);
    const double before = engine.time().time;
    Step();
    EXPECT_EQ(events->finishedButWait, 1);
    EXPECT_GT(events->butWaitTime, before) << "in the very frame that measured it, no delay";
    EXPECT_LE(events->butWaitTime, engine.time().time);
    Paint(1200);
    // At 60 frames a second this is over three seconds, longer than the default two-second wait,
    // so a delayed finish would have shown up by now.
    Step(200);
    EXPECT_EQ(events->finishedButWait, 1) << "announced once";
    EXPECT_EQ(events->finished, 0) << "the done button ends this activity, not the measure";
    // 1200 texels against a limit of 1000 is 120 percent, so progress is about 1.21. It is still
    // reported after completion and is not capped at 1.
    EXPECT_FLOAT_EQ(events->panel->currentActivityProgress, 120.0f / 99.2f);
    EXPECT_GT(events->panel->currentActivityProgress, 1.0f);
}

TEST_F(PaintCompletionTest, ByDefaultTheActivityFinishesTwoSecondsAfterTheThreshold) {
    PaintCompletionCalculator& calculator = Layer(1000);
    calculator.totalMeshLimit = 1000;
    Paint(1000);
    Step();
    ASSERT_TRUE(calculator.shouldRemoveLayers);
    EXPECT_TRUE(shine->emissionEnabled()) << "the shine starts with the threshold, before the finish";
    // Read after the frame that crossed the threshold, so the wait is measured from that frame's
    // time. The two loops below stop 0.05 seconds, or three frames, either side of the two-second
    // mark.
    const double reached = engine.time().time;
    while (engine.time().time < reached + 1.95) Step();
    EXPECT_EQ(events->finished, 0);
    while (engine.time().time < reached + 2.05) Step();
    EXPECT_EQ(events->finished, 1);
    EXPECT_NEAR(events->finishTime, reached + 2.0, kFrame + 1e-9);
    // Five more seconds with the layer still fully covered must not raise a second finish.
    Step(300);
    EXPECT_EQ(events->finished, 1);
    // The two announcements exclude each other: the default path raises only the finish.
    EXPECT_EQ(events->finishedButWait, 0);
}

TEST_F(PaintCompletionTest, AuthoredWaitIsHonouredAndOutlivesDisabling) {
    PaintCompletionCalculator& calculator = Layer(1000);
    calculator.totalMeshLimit = 1000;
    calculator.activityFinishWait = 0.5f;
    Paint(1000);
    Step();
    const double reached = engine.time().time;
    // Once started, the wait must not depend on the calculator's own per-frame updates, which stop
    // here.
    calculator.SetEnabled(false);  // the layer switched off right after: the finish still comes
    while (engine.time().time < reached + 0.55) Step();
    EXPECT_EQ(events->finished, 1);
    EXPECT_NEAR(events->finishTime, reached + 0.5, kFrame + 1e-9);
}

TEST_F(PaintCompletionTest, SwitchingOffAndOnAgainDoesNotAnnounceAgain) {
    PaintCompletionCalculator& calculator = Layer(1000);
    calculator.totalMeshLimit = 1000;
    calculator.dontInvokeFinishActivity = true;
    Paint(1000);
    Step();
    ASSERT_EQ(events->finishedButWait, 1);
    layer->SetActive(false);
    // The flag drops as soon as the object is deactivated, with no frame in between, and is set
    // again just as directly below.
    EXPECT_FALSE(calculator.shouldStart);
    Paint(0);
    Step();
    layer->SetActive(true);
    EXPECT_TRUE(calculator.shouldStart);
    // Coverage was cleared while the layer was off, so this crosses the threshold a second time.
    // The calculator must remember across the switch that it has already announced.
    Paint(1000);
    Step(5);
    EXPECT_EQ(events->finishedButWait, 1);
    EXPECT_TRUE(calculator.shouldRemoveLayers);
}

TEST_F(PaintCompletionTest, DisabledMeasureMeasuresNothing) {
    PaintCompletionCalculator& calculator = Layer(1000);
    calculator.totalMeshLimit = 1000;
    // Disabled before the first frame, so not even one measurement takes place.
    calculator.SetEnabled(false);
    Paint(1000);
    Step(3);
    EXPECT_FLOAT_EQ(calculator.paintedPercentage, 0.0f);
    // -1 is what the recorder's panel holds until some progress is reported, which tells "nothing
    // reported" apart from a reported zero.
    EXPECT_FLOAT_EQ(events->panel->currentActivityProgress, -1.0f);
    EXPECT_FALSE(calculator.shouldRemoveLayers);
    EXPECT_FALSE(shine->emissionEnabled());
}

// Progress reaches the HUD only during a level, unless the measure is told to ignore that.
struct GateCase {
    const char* name;
    bool ignoreTracker;
    bool withTracker;
    bool tracking;
    // The expected outcome: true when the tracker is ignored, or when there is one and it is
    // tracking.
    bool reported;
};

class PaintCompletionGate : public PaintCompletionTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(PaintCompletionGate, ReportsProgressOnlyWhileTrackedOrWhenToldToIgnoreTheTracker) {
    const GateCase& c = GetParam();
    PaintCompletionCalculator& calculator = Layer(1000, c.withTracker, c.tracking);
    calculator.totalMeshLimit = 1000;
    calculator.shouldIgnoreProgressTracker = c.ignoreTracker;
    // The tracker sits two levels above the layer, on Hands, so the search must go past NailSet.
    // In the cases without a tracker both sides are null.
    EXPECT_EQ(calculator.progressTracker.get(), tracker) << "the nearest tracker among the parents";
    Paint(496);
    Step();
    if (c.reported) {
        EXPECT_FLOAT_EQ(events->panel->currentActivityProgress, 49.6f / 99.2f);
    } else {
        EXPECT_FLOAT_EQ(events->panel->currentActivityProgress, -1.0f);
    }
    EXPECT_FLOAT_EQ(calculator.paintedPercentage, 49.6f) << "coverage is measured either way";
    // Full coverage must complete the layer in the unreported cases too, because the tracker gates
    // only what reaches the HUD.
    Paint(1000);
    Step();
    EXPECT_TRUE(calculator.shouldRemoveLayers) << "completion does not depend on the tracker";
}

INSTANTIATE_TEST_SUITE_P(Tracker, PaintCompletionGate,
                         ::testing::Values(GateCase{"Tracking", false, true, true, true},
                                           GateCase{"NotTracking", false, true, false, false},
                                           GateCase{"NoTracker", false, false, false, false},
                                           GateCase{"IgnoredWhileNotTracking", true, true, false, true},
                                           GateCase{"IgnoredWithoutTracker", true, false, false, true}),
                         [](const ::testing::TestParamInfo<GateCase>& param) { return std::string(param.param.name); });

TEST_F(PaintCompletionTest, TrackerIsTakenWhenTheMeasureIsCreatedAndFollowedAfterwards) {
    PaintCompletionCalculator& calculator = Layer(1000, true, false);
    calculator.totalMeshLimit = 1000;
    Paint(100);
    Step();
    EXPECT_FLOAT_EQ(events->panel->currentActivityProgress, -1.0f);
    // Only the flag changes here. The calculator kept its reference and reads the flag again on
    // later frames, so 10 percent coverage now reaches the panel.
    tracker->isTrackingProgress = true;  // Play pressed
    Step();
    EXPECT_FLOAT_EQ(events->panel->currentActivityProgress, 10.0f / 99.2f);

    // A tracker that turns up later, nearer the layer, is not looked for again.
    auto* nearer = layer->transform().parent()->gameObject().AddComponent<Analytics::ProgressTracker>();
    // The nearer tracker is left not tracking on purpose: if the calculator switched to it, the
    // panel would stay at 10 / 99.2 and the last check would fail.
    nearer->isTrackingProgress = false;
    Paint(200);
    Step();
    EXPECT_EQ(calculator.progressTracker.get(), tracker);
    EXPECT_FLOAT_EQ(events->panel->currentActivityProgress, 20.0f / 99.2f);
}

TEST_F(PaintCompletionTest, MissingCounterOrLimitIsReportedOnceAndNothingCompletes) {
    np::LogCapture log;
    PaintCompletionCalculator& calculator = Layer(1000);
    calculator.paintCounter = nullptr;
    Paint(1000);
    // Three frames run without a counter, so a report made on each frame would be counted three
    // times below.
    Step(3);
    EXPECT_FALSE(calculator.shouldRemoveLayers);
    int reports = 0;
    for (const np::LogLine& line : log.lines()) reports += line.text.find("no paint counter") != std::string::npos;
    EXPECT_EQ(reports, 1);
    EXPECT_NE(log.lines().back().text.find("PaintableBase"), std::string::npos) << "names the layer";

    // The counter is put back while the layer is still fully painted, so the zero limit is all
    // that now holds completion back. The percentage is taken relative to that limit, and zero
    // leaves nothing to divide by.
    calculator.paintCounter = np::Ref<np::ChannelCounter>(counter);
    calculator.totalMeshLimit = 0.0f;
    Step(3);
    EXPECT_FALSE(calculator.shouldRemoveLayers);
    EXPECT_TRUE(log.Contains(np::LogLevel::Error, "totalMeshLimit"));
    EXPECT_EQ(events->finished + events->finishedButWait, 0);
}

TEST_F(PaintCompletionTest, FinishIsReachableByNameForAuthoredBindings) {
    PaintCompletionCalculator& calculator = Layer(10);
    // The operation is looked up by its string, so renaming it would break authored bindings
    // without a compile error. Nothing is painted and no frame runs, which shows that the call
    // raises the finish directly, with no wait.
    ASSERT_TRUE(calculator.CallOperation("ActivityFinished"));
    EXPECT_EQ(events->finished, 1);
}

}  // namespace
}  // namespace nail_model_test
