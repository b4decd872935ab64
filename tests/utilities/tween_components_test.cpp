/*
 * Runs the scale and position tween components against a real tweener, mostly in quarter-second
 * frames, and checks values part way, at the end and after replays. Make sets a component's fields
 * before its hooks run and then activates the object, so tests start with the component already
 * enabled. The tweener moves the values as the engine's frames pass, and its ids and active count
 * show what is still running.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/log/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/tween/tweener.h"
#include "utilities/tween_position.h"
#include "utilities/tween_scale.h"
#include "utilities/tween_scale_ui.h"

namespace {

using Enums::TweenType;
using np::Ease;

class TweenComponentsTest : public ::testing::Test {
protected:
    // Builds an object with one component whose authored fields are set before any hook runs.
    template <class T, class Setup>
    T& Make(const char* name, Setup&& setup) {
        // The scale of 5 differs from the start and end scales used in these tests, so a component
        // that never applied its own scale would show. The setup callback runs inside the
        // suspension, before activation.
        np::GameObject* object = nullptr;
        T* component = nullptr;
        {
            np::Engine::LifecycleSuspension hold(engine);
            object = &engine.CreateObject(name);
            object->transform().SetLocalScale(glm::vec3(5.0f));
            component = object->AddComponent<T>();
            setup(*component);
        }
        engine.ActivateTree(*object);
        return *component;
    }
    // A quarter second is exact in binary floating point, so four frames add up to exactly one
    // second and the end values can be compared without tolerance.
    void Frames(int count, double seconds = 0.25) {
        for (int i = 0; i < count; ++i) engine.Frame(seconds);
    }

    np::Engine engine;
    // Declared after the engine it is built on, so it is constructed later and destroyed first;
    // keep this order.
    np::Tweener tweener{engine};
};

TEST_F(TweenComponentsTest, TweenScaleRunsEachKindFromItsStartScale) {
    struct Case {
        std::string name;
        TweenType type;
        bool isUi;
        int frames;       // of 0.25 s; runs of 1 s from 1 to 3
        float expected;
        bool stillRunning;
    };
    // The expected values follow from a run of 1 to 3. InQuad at half time gives 1 + 2 * 0.25 =
    // 1.5. After 1.25 s the loop is at 1 + 2 * 0.25 = 1.5 and the ping-pong at 3 - 2 * 0.25 = 2.5.
    // Every case asks for InQuad, so the last two also show that looping kinds run linearly. The
    // interface case ends at 1, not 5: `from` is applied but no tween runs.
    const std::vector<Case> cases = {
        {"once, eased", TweenType::Once, false, 2, 1.5f, true},     // InQuad at half time
        {"once, finished", TweenType::Once, false, 4, 3.0f, false},
        {"once on an interface element", TweenType::Once, true, 4, 1.0f, false},
        {"loop, linear", TweenType::Loop, false, 5, 1.5f, true},    // second run, a quarter in
        {"ping-pong, linear", TweenType::PingPong, false, 5, 2.5f, true},  // on the way back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& tween = Make<Utility::TweenScale>("Pop", [&](Utility::TweenScale& t) {
            t.from = glm::vec3(1.0f);
            t.to = glm::vec3(3.0f);
            t.easeType = Ease::InQuad;
            t.tweenType = c.type;
            t.isUi = c.isUi;
        });
        Frames(c.frames);
        EXPECT_NEAR(tween.transform().localScale().x, c.expected, 1e-4f);
        EXPECT_EQ(tweener.IsActive(tween.tweenId()), c.stillRunning);
        // The looping cases are still running here, so the object is removed before the next case
        // begins.
        engine.Destroy(&tween.gameObject());
    }
}

TEST_F(TweenComponentsTest, TweenScaleWaitsForItsDelayAndCanBePlayedAgain) {
    auto& tween = Make<Utility::TweenScale>("Pop", [](Utility::TweenScale& t) {
        t.from = glm::vec3(0.0f);
        t.to = glm::vec3(2.0f);
        t.easeType = Ease::Linear;
        t.delay = 0.5f;
    });
    // Two frames use up exactly the 0.5 s delay, so the scale is still at `from`; two more reach
    // the middle of the run, 1.0.
    Frames(2);
    EXPECT_EQ(tween.transform().localScale(), glm::vec3(0.0f));
    Frames(2);
    EXPECT_NEAR(tween.transform().localScale().x, 1.0f, 1e-4f);
    Frames(4);
    EXPECT_EQ(tween.transform().localScale(), glm::vec3(2.0f));

    // Capture a new start, then play forward again by the operation's name.
    tween.transform().SetLocalScale(glm::vec3(4.0f));
    tween.SetFrom();
    EXPECT_EQ(tween.from, glm::vec3(4.0f));
    // Without the delay, two frames are half of the replay from 4 to 2, which gives 3.
    tween.delay = 0.0f;
    EXPECT_TRUE(tween.CallOperation("PlayForward"));
    Frames(2);
    EXPECT_NEAR(tween.transform().localScale().x, 3.0f, 1e-4f);
    tween.PlayBackwards();  // does nothing
    Frames(2);
    // The forward run carried on to 2 undisturbed; a backward one would have headed for 4.
    EXPECT_EQ(tween.transform().localScale(), glm::vec3(2.0f));
    EXPECT_EQ(tweener.ActiveCount(), 0);
}

TEST_F(TweenComponentsTest, TweenScaleWithoutATweenerReportsItAndLeavesTheScale) {
    // A separate engine with no tweener attached; the fixture's tweener serves only the fixture's
    // engine.
    np::Engine bare;
    np::LogCapture log;
    np::GameObject& object = bare.CreateObject("Lonely");
    auto* tween = object.AddComponent<Utility::TweenScale>();
    tween->from = glm::vec3(1.0f);
    tween->to = glm::vec3(2.0f);
    for (int i = 0; i < 4; ++i) bare.Frame(0.25);
    EXPECT_EQ(object.transform().localScale(), glm::vec3(1.0f));
    EXPECT_TRUE(log.Contains(np::LogLevel::Error, "TweenScale on \"Lonely\""));
}

TEST_F(TweenComponentsTest, TweenScaleUIPlaysWhenEnabledAndPausesTheObjectWhenDisabled) {
    auto& tween = Make<Utility::TweenScaleUI>("Badge", [](Utility::TweenScaleUI& t) {
        t.from = glm::vec3(1.0f);
        t.to = glm::vec3(2.0f);
        t.easeType = Ease::Linear;
    });
    EXPECT_EQ(tween.transform().localScale(), glm::vec3(1.0f));  // set when enabled
    np::GameObject& object = tween.gameObject();
    float other = 0.0f;
    // An unrelated tween tied to the same object. It shows that disabling the component pauses
    // everything tied to the object, not just the component's own scale tween.
    const np::TweenId otherId = tweener.Value(0, 1, 1, [&](float v) { other = v; }, &object).SetEase(Ease::Linear);
    Frames(2);
    EXPECT_NEAR(object.transform().localScale().x, 1.5f, 1e-4f);

    tween.SetEnabled(false);
    // A full second, long enough for both tweens to finish if either were still running.
    Frames(4);
    EXPECT_NEAR(object.transform().localScale().x, 1.5f, 1e-4f);
    EXPECT_NEAR(other, 0.5f, 1e-4f);
    EXPECT_FALSE(tweener.IsPlaying(otherId));

    tween.SetEnabled(true);  // starts over from `from`
    Frames(4);
    EXPECT_EQ(object.transform().localScale(), glm::vec3(2.0f));
    tween.PlayBackwards();
    Frames(4);
    EXPECT_EQ(object.transform().localScale(), glm::vec3(1.0f));
}

TEST_F(TweenComponentsTest, TweenPositionMovesTheLocalPositionBetweenItsEnds) {
    auto& tween = Make<Utility::TweenPosition>("Arrow", [](Utility::TweenPosition& t) {
        t.from = glm::vec3(0, 1, 0);
        t.to = glm::vec3(0, 3, 0);
        t.startDelay = 0.25f;
    });
    np::Transform& transform = tween.transform();
    // Matches neither end, so the next check can pass only if the first frame itself puts the
    // object at `from`.
    transform.SetLocalPosition({9, 9, 9});
    Frames(1);
    EXPECT_EQ(transform.localPosition(), glm::vec3(0, 1, 0));  // put at `from` when it starts
    EXPECT_EQ(tweener.ActiveCount(), 0);                       // no loop: nothing runs yet

    tween.PlayForward();
    // Five frames are 1.25 s, which leaves a full second for the move after the 0.25 s start
    // delay.
    Frames(5);
    EXPECT_EQ(transform.localPosition(), glm::vec3(0, 3, 0));
    tween.PlayBackwards();
    Frames(5);
    EXPECT_EQ(transform.localPosition(), glm::vec3(0, 1, 0));

    transform.SetLocalPosition({0, 7, 0});
    tween.SetTo();
    EXPECT_EQ(tween.to, glm::vec3(0, 7, 0));
    // The reset moves the object straight back to `from` without any frame passing, and the newly
    // captured `to` does not affect it.
    tween.ResetToBeginning();
    EXPECT_EQ(transform.localPosition(), glm::vec3(0, 1, 0));
}

}  // namespace
