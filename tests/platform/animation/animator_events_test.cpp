// Frame events: each fires exactly once per pass over its time, whatever the frame steps, and
// reaches the named operations of the animated object's components.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "animation_test_scene.h"
#include "platform/log/log.h"

namespace {

using np::AnimatedProperty;
using np::AnimationClip;
using np::AnimationCurve;
using np::Animator;
using np::AnimatorController;
using np::testing::CountOf;
using np::testing::OperationRecorder;

// Builds a one-state controller on a 1 s clip. The looping clip has events at 0 and 0.25, the
// one-shot clip at 0.5 and 1, so both the start and the very end of a clip are covered.
std::shared_ptr<AnimatorController> OneClip(bool loop) {
    auto clip = std::make_shared<AnimationClip>(loop ? "loop" : "once", 1.0f, loop);
    clip->AddCurve("", AnimatedProperty::LocalPositionY, AnimationCurve::Linear(0, 0, 1, 1));
    if (loop) {
        // Quarter is added before Begin although it comes later in time, so firing in time order
        // cannot rest on the order of adding.
        clip->AddEvent(0.25f, "Quarter");
        clip->AddEvent(0.0f, "Begin");
    } else {
        clip->AddEvent(0.5f, "Mid");
        clip->AddEvent(1.0f, "End");
    }
    auto c = std::make_shared<AnimatorController>("Events");
    c->AddState("Play", clip);
    return c;
}

struct EventCase {
    const char* label;
    bool loop;
    std::vector<float> steps;
    std::vector<std::pair<std::string, int>> expected;
};

TEST(AnimatorEvents, FireOncePerPassWhateverTheSteps) {
    // 25 steps of 0.1 s cover 2.5 s: Begin fires at 0, 1 and 2, Quarter at 0.25, 1.25 and 2.25, so
    // 3 each, and one 2.5 s step must give the same. Three whole loops end exactly on time 3,
    // which starts a fourth pass, so Begin fires 4 times and Quarter 3. Landing on 0.5 fires Mid
    // in that frame, and the next frame must not repeat it.
    const std::vector<EventCase> cases = {
        {"small steps", false, std::vector<float>(12, 0.1f), {{"Mid", 1}, {"End", 1}}},
        {"one frame jumps over the event", false, {0.9f}, {{"Mid", 1}, {"End", 0}}},
        {"landing exactly on the event", false, {0.5f, 0.1f}, {{"Mid", 1}, {"End", 0}}},
        {"past the end of a one-shot clip", false, {0.9f, 0.2f, 3.0f}, {{"Mid", 1}, {"End", 1}}},
        {"loops in small steps", true, std::vector<float>(25, 0.1f), {{"Begin", 3}, {"Quarter", 3}}},
        {"several loops in one frame", true, {2.5f}, {{"Begin", 3}, {"Quarter", 3}}},
        {"whole-loop frames", true, {1.0f, 1.0f, 1.0f}, {{"Begin", 4}, {"Quarter", 3}}},
        {"time-0 event on entry with no time passing", true, {0.0f}, {{"Begin", 1}, {"Quarter", 0}}},
    };
    for (const EventCase& c : cases) {
        np::testing::AnimationScene scene;
        std::vector<std::string> log;
        np::GameObject& object = scene.Object("Dancer");
        object.AddComponent<OperationRecorder>(std::vector<std::string>{"Begin", "Quarter", "Mid", "End"}, log);
        Animator& a = *object.AddComponent<Animator>(OneClip(c.loop));
        for (float step : c.steps) a.Evaluate(step);
        for (const auto& [name, count] : c.expected) EXPECT_EQ(CountOf(log, name), count) << c.label << ": " << name;
    }
}

TEST(AnimatorEvents, EventsOfOneFrameComeInTimeOrder) {
    np::testing::AnimationScene scene;
    std::vector<std::string> log;
    np::GameObject& object = scene.Object("Dancer");
    object.AddComponent<OperationRecorder>(std::vector<std::string>{"Begin", "Quarter"}, log);
    Animator& a = *object.AddComponent<Animator>(OneClip(true));
    // 1.5 s in one call crosses 0, 0.25, 1 and 1.25, so both passes must be played out in order
    // rather than grouped by event.
    a.Evaluate(1.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"Begin", "Quarter", "Begin", "Quarter"}));
}

TEST(AnimatorEvents, EveryComponentOfferingTheOperationIsCalledAndTheEngineFramesDriveIt) {
    np::testing::AnimationScene scene;
    std::vector<std::string> first;
    std::vector<std::string> second;
    np::GameObject& object = scene.Object("Dancer");
    object.AddComponent<OperationRecorder>(std::vector<std::string>{"Mid"}, first);
    object.AddComponent<OperationRecorder>(std::vector<std::string>{"Mid", "End"}, second);
    object.AddComponent<Animator>(OneClip(false));
    // 70 frames of 1/60 s are about 1.17 s, enough to pass End at 1 s; the one-shot clip then
    // stays finished and Mid is not repeated.
    scene.Frames(70, 1.0 / 60.0);
    EXPECT_EQ(first, (std::vector<std::string>{"Mid"}));
    EXPECT_EQ(second, (std::vector<std::string>{"Mid", "End"}));
}

TEST(AnimatorEvents, AnEventNobodyOffersIsAWarning) {
    np::testing::AnimationScene scene;
    np::LogCapture log;
    np::GameObject& object = scene.Object("Dancer");
    Animator& a = *object.AddComponent<Animator>(OneClip(false));
    // 0.6 s passes Mid at 0.5 but not End at 1, and no component here offers either name.
    a.Evaluate(0.6f);
    EXPECT_TRUE(log.Contains(np::LogLevel::Warning, "\"Mid\" of clip \"once\" on \"Dancer\""));
}

// A handler that changes parameters acts in the next evaluation, and one that destroys the
// animated object stops the rest of the frame's events cleanly.
class SitsDown : public np::Component {
public:
    explicit SitsDown(std::vector<std::string>& log) {
        RegisterOperation("Begin", [this, &log] {
            log.push_back("Begin");
            // The Animator is looked up when the event fires, because this component is added to
            // the object before the Animator exists.
            gameObject().GetComponent<Animator>()->SetBool("seated", true);
        });
        RegisterOperation("Quarter", [this, &log] {
            log.push_back("Quarter");
            // Destroys the object that owns both this handler and the Animator now calling it, so
            // the Animator must not go on to later events after this one.
            engine().Destroy(&gameObject());
        });
    }
};

TEST(AnimatorEvents, HandlersMayChangeParametersOrDestroyTheObject) {
    np::testing::AnimationScene scene;
    std::vector<std::string> log;
    np::GameObject& object = scene.Object("Dancer");
    object.AddComponent<SitsDown>(log);
    auto c = OneClip(true);
    c->AddParameter("seated", np::AnimatorParameterType::Bool);
    c->AddState("Seated", nullptr);
    np::TransitionSpec t;
    t.from = "Play";
    t.to = "Seated";
    t.when = {"seated"};
    t.duration = 0.0f;
    c->AddTransition(t);
    Animator& a = *object.AddComponent<Animator>(c);
    // 0.1 s reaches Begin at 0 but not Quarter at 0.25, so the object is not yet destroyed.
    a.Evaluate(0.1f);
    EXPECT_TRUE(a.IsInState("Play")) << "the handler ran after this evaluation's transitions";
    EXPECT_TRUE(a.GetBool("seated"));
    // Transitions are tested even when no time passes, so the bool set by the handler takes effect
    // now.
    a.Evaluate(0.0f);
    EXPECT_TRUE(a.IsInState("Seated"));

    np::GameObject& other = scene.Object("Other");
    other.AddComponent<SitsDown>(log);
    // This controller has no seated parameter, so the handler's SetBool is ignored and the looping
    // state keeps playing.
    Animator& b = *other.AddComponent<Animator>(OneClip(true));
    log.clear();
    b.Evaluate(3.0f);  // Begin, Quarter (destroys), then the later passes must not run
    EXPECT_EQ(log, (std::vector<std::string>{"Begin", "Quarter"}));
    // Frames after the destruction must run through without trying to drive the destroyed object.
    scene.Frames(2, 0.1);
}

}  // namespace
