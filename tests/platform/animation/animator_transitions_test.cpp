// Animator state machine: bool and trigger semantics, any-state transitions, exit times,
// cross-fades and interruptions, and the rest-relative pose it writes.
#include <gtest/gtest.h>

#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "animation_test_scene.h"
#include "platform/log/log.h"

namespace {

using np::AnimatedProperty;
using np::AnimationClip;
using np::AnimationCurve;
using np::Animator;
using np::AnimatorController;
using np::AnimatorParameterType;
using np::TransitionSpec;
using np::testing::ConstantClip;

// Three poses of "Body": A at x 0, B at x 10, C at x 20 (offsets from the rest position).
std::shared_ptr<AnimatorController> ThreePoses() {
    // go is added first and so has index 0, which a later test relies on. The constant curves make
    // the x position tell which state is showing.
    auto c = std::make_shared<AnimatorController>("ThreePoses");
    c->AddParameter("go", AnimatorParameterType::Bool);
    c->AddParameter("jump", AnimatorParameterType::Trigger);
    c->AddParameter("kick", AnimatorParameterType::Trigger);
    // ConstantClip defaults to a looping 1 s clip, so with these states normalized time equals the
    // seconds spent in the state.
    c->AddState("A", ConstantClip("a", "Body", AnimatedProperty::LocalPositionX, 0.0f));
    c->AddState("B", ConstantClip("b", "Body", AnimatedProperty::LocalPositionX, 10.0f));
    c->AddState("C", ConstantClip("c", "Body", AnimatedProperty::LocalPositionX, 20.0f));
    return c;
}

// Zero duration makes the switch complete within one evaluation, so tests can check the new state
// and pose at once. With an empty when list the caller has to add an exit time, or AddTransition
// refuses the spec.
TransitionSpec Cut(std::string from, std::string to, std::vector<std::string> when) {
    TransitionSpec t;
    t.from = std::move(from);
    t.to = std::move(to);
    t.when = std::move(when);
    t.duration = 0.0f;
    return t;
}

class AnimatorTransitions : public ::testing::Test {
protected:
    // Members are initialised in this order: root needs scene, and body needs root.
    np::testing::AnimationScene scene;
    np::GameObject& root = scene.Object("Customer");
    np::GameObject& body = scene.Child(root, "Body");

    Animator& Make(std::shared_ptr<AnimatorController> controller) {
        Animator& a = *root.AddComponent<Animator>(std::move(controller));
        // Enters the default state and writes its pose without letting time pass, so a test can
        // count its seconds from 0.
        a.Evaluate(0.0f);
        return a;
    }
    float X() const { return body.transform().localPosition().x; }
};

TEST_F(AnimatorTransitions, TriggerIsConsumedByOneTransitionOnly) {
    auto c = ThreePoses();
    c->AddTransition(Cut("A", "B", {"jump"}));
    // The same trigger also leads out of B, so a trigger that survived the first switch would
    // carry the state on to C.
    c->AddTransition(Cut("B", "C", {"jump"}));
    Animator& a = Make(c);
    a.SetTrigger("jump");
    EXPECT_TRUE(a.IsTriggerSet(Animator::StringToHash("jump")));
    a.Evaluate(0.1f);
    EXPECT_TRUE(a.IsInState("B"));
    EXPECT_FALSE(a.IsTriggerSet(Animator::StringToHash("jump"))) << "the transition consumed it";
    EXPECT_FLOAT_EQ(X(), 10.0f);
    a.Evaluate(0.1f);
    EXPECT_TRUE(a.IsInState("B")) << "one trigger moves one step, not two";
}

TEST_F(AnimatorTransitions, UnusedTriggerIsClearedAfterOneEvaluation) {
    auto c = ThreePoses();
    c->AddTransition(Cut("A", "B", {"go"}));
    c->AddTransition(Cut("B", "C", {"kick"}));
    Animator& a = Make(c);
    a.SetTrigger("kick");  // nothing in A uses it
    a.Evaluate(0.1f);
    EXPECT_TRUE(a.IsInState("A"));
    EXPECT_FALSE(a.IsTriggerSet(Animator::StringToHash("kick")));
    a.SetBool("go", true);
    a.Evaluate(0.1f);
    // The first evaluation reaches B; this second one is where a leftover kick would switch from B
    // to C.
    a.Evaluate(0.1f);
    EXPECT_TRUE(a.IsInState("B")) << "the old trigger must not carry over into B";
}

TEST_F(AnimatorTransitions, TriggerSetWhileDisabledWaitsForTheNextEvaluation) {
    auto c = ThreePoses();
    c->AddTransition(Cut("A", "B", {"jump"}));
    Animator& a = Make(c);
    a.SetEnabled(false);
    a.SetTrigger("jump");
    // The engine steps three frames, but a disabled Animator is not evaluated, so nothing consumes
    // or clears the trigger.
    scene.Frames(3, 0.1);
    EXPECT_TRUE(a.IsInState("A"));
    EXPECT_TRUE(a.IsTriggerSet(Animator::StringToHash("jump")));
    a.SetEnabled(true);
    scene.Frames(1, 0.1);
    EXPECT_TRUE(a.IsInState("B"));
}

TEST_F(AnimatorTransitions, AnyStateDoesNotRestartTheStateUnlessAllowed) {
    for (bool toSelf : {false, true}) {
        auto c = ThreePoses();
        TransitionSpec t = Cut("*", "C", {"jump"});
        t.canTransitionToSelf = toSelf;
        c->AddTransition(t);
        Animator& a = Make(c);
        a.SetTrigger("jump");
        a.Evaluate(0.1f);
        ASSERT_TRUE(a.IsInState("C"));
        // The evaluation that entered C left its time at 0, so 0.5 + 0.1 gives 0.6 when the state
        // keeps playing; a restart puts it back to 0 instead.
        a.Evaluate(0.5f);
        a.SetTrigger("jump");
        a.Evaluate(0.1f);
        EXPECT_TRUE(a.IsInState("C"));
        if (toSelf) {
            EXPECT_FLOAT_EQ(a.normalizedTime(), 0.0f) << "restarted";
        } else {
            EXPECT_NEAR(a.normalizedTime(), 0.6f, 1e-5f) << "kept playing";
        }
        // The trigger is gone in both passes: used up by the restart, or cleared because no
        // transition could use it.
        EXPECT_FALSE(a.IsTriggerSet(Animator::StringToHash("jump")));
        // root is shared by both passes, so this pass's Animator is switched off and destroyed
        // before the next one adds its own.
        root.GetComponent<Animator>()->SetEnabled(false);
        scene.engine.Destroy(root.GetComponent<Animator>());
    }
}

TEST_F(AnimatorTransitions, AnyStateWinsOverTheStateOwnTransitions) {
    auto c = ThreePoses();
    c->AddTransition(Cut("A", "B", {"go"}));
    // Both transitions depend on go and the one from A is added first, so reaching C shows that
    // any-state transitions win whatever the order of adding.
    c->AddTransition(Cut("*", "C", {"go"}));
    Animator& a = Make(c);
    a.SetBool("go", true);
    a.Evaluate(0.1f);
    EXPECT_TRUE(a.IsInState("C"));
}

TEST_F(AnimatorTransitions, BoolFalseReturns) {
    auto c = ThreePoses();
    c->AddTransition(Cut("A", "B", {"go"}));
    c->AddTransition(Cut("B", "A", {"!go"}));
    Animator& a = Make(c);
    a.SetBool("go", true);
    a.Evaluate(0.1f);
    EXPECT_TRUE(a.IsInState("B"));
    EXPECT_TRUE(a.GetBool("go")) << "bools are not consumed";
    a.Evaluate(0.1f);
    EXPECT_TRUE(a.IsInState("B"));
    a.SetBool("go", false);
    a.Evaluate(0.1f);
    EXPECT_TRUE(a.IsInState("A"));
    EXPECT_FLOAT_EQ(X(), 0.0f);
}

TEST_F(AnimatorTransitions, ExitTimeWaitsForTheSourceClip) {
    auto c = ThreePoses();
    TransitionSpec t = Cut("A", "B", {});
    // 1 means one full pass of the source clip: 0.6 is too early, 0.6 + 0.4 reaches it. With no
    // conditions the exit time alone causes the switch.
    t.exitTime = 1.0f;
    c->AddTransition(t);
    TransitionSpec gated = Cut("B", "C", {"go"});
    // Here both must hold. go is set before time passes in B, but 0.3 is under 0.5; after another
    // 0.3 the time is 0.6 and the switch happens.
    gated.exitTime = 0.5f;
    c->AddTransition(gated);
    Animator& a = Make(c);
    a.Evaluate(0.6f);
    EXPECT_TRUE(a.IsInState("A"));
    a.Evaluate(0.4f);
    EXPECT_TRUE(a.IsInState("B"));
    a.SetBool("go", true);
    a.Evaluate(0.3f);
    EXPECT_TRUE(a.IsInState("B")) << "condition holds but exit time not reached";
    a.Evaluate(0.3f);
    EXPECT_TRUE(a.IsInState("C"));
}

TEST_F(AnimatorTransitions, CrossFadeBlendsPositionsAndRotations) {
    auto c = std::make_shared<AnimatorController>("Fade");
    c->AddParameter("go", AnimatorParameterType::Bool);
    auto a0 = std::make_shared<AnimationClip>("a0", 1.0f, true);
    a0->AddCurve("Body", AnimatedProperty::LocalPositionX, AnimationCurve::Constant(0.0f));
    a0->AddCurve("Body", AnimatedProperty::LocalEulerY, AnimationCurve::Constant(0.0f));
    auto b0 = std::make_shared<AnimationClip>("b0", 1.0f, true);
    b0->AddCurve("Body", AnimatedProperty::LocalPositionX, AnimationCurve::Constant(10.0f));
    b0->AddCurve("Body", AnimatedProperty::LocalEulerY, AnimationCurve::Constant(90.0f));
    c->AddState("A", a0);
    c->AddState("B", b0);
    TransitionSpec t = Cut("A", "B", {"go"});
    t.duration = 1.0f;
    c->AddTransition(t);
    Animator& a = Make(c);
    a.SetBool("go", true);
    // Starts the fade at weight 0, so the full second of fade time is still ahead for the checks
    // below.
    a.Evaluate(0.0f);
    EXPECT_TRUE(a.isInTransition());
    EXPECT_FLOAT_EQ(X(), 0.0f) << "the fade starts from the old pose";
    // Half of the 1 s fade gives half of 10 for the position and half of 90 degrees for the turn,
    // which is about a single axis and so reads back as a plain 45.
    a.Evaluate(0.5f);
    EXPECT_NEAR(X(), 5.0f, 1e-4f);
    EXPECT_NEAR(np::EulerFromQuaternion(body.transform().localRotation()).y, 45.0f, 1e-3f);
    a.Evaluate(0.5f);
    EXPECT_FALSE(a.isInTransition());
    EXPECT_NEAR(X(), 10.0f, 1e-4f);
}

TEST_F(AnimatorTransitions, InterruptingAFadeStartsFromThePoseOnScreen) {
    auto c = ThreePoses();
    TransitionSpec toB = Cut("A", "B", {"go"});
    toB.duration = 1.0f;
    TransitionSpec toC = Cut("*", "C", {"jump"});
    toC.duration = 1.0f;
    c->AddTransition(toB);
    c->AddTransition(toC);
    Animator& a = Make(c);
    a.SetBool("go", true);
    a.Evaluate(0.0f);
    // Halfway through the fade from 0 to 10, so x is 5 when the interruption comes.
    a.Evaluate(0.5f);
    ASSERT_NEAR(X(), 5.0f, 1e-4f);
    a.SetTrigger("jump");
    a.Evaluate(0.0f);
    EXPECT_TRUE(a.IsInState("C"));
    EXPECT_NEAR(X(), 5.0f, 1e-4f) << "no jump on the interruption";
    // The source stays frozen at 5: 5 + 0.5 * (20 - 5) = 12.5. Had the first fade kept running,
    // its x would be 10 by now and the result 15.
    a.Evaluate(0.5f);
    EXPECT_NEAR(X(), 12.5f, 1e-4f) << "halfway from the frozen 5 to 20";
}

TEST_F(AnimatorTransitions, PoseIsRelativeToTheRestPose) {
    // The rest pose is set before the Animator is added, and Make is not used because its
    // evaluation would come before SetPositionScale.
    body.transform().SetLocalPosition({1, 2, 3});
    body.transform().SetLocalScale({2, 2, 2});
    body.transform().SetLocalEulerAngles({0, 90, 0});
    const glm::quat rest = body.transform().localRotation();
    auto c = std::make_shared<AnimatorController>("Rest");
    auto clip = std::make_shared<AnimationClip>("pose", 1.0f, true);
    clip->AddCurve("Body", AnimatedProperty::LocalPositionX, AnimationCurve::Constant(10.0f));
    clip->AddCurve("Body", AnimatedProperty::LocalScaleY, AnimationCurve::Constant(1.5f));
    clip->AddCurve("Body", AnimatedProperty::LocalEulerX, AnimationCurve::Constant(30.0f));
    c->AddState("Pose", clip);
    c->AddState("Rest", nullptr);
    c->AddParameter("rest", AnimatorParameterType::Bool);
    c->AddTransition(Cut("Pose", "Rest", {"rest"}));
    Animator& a = *root.AddComponent<Animator>(c);
    // Scales the position curve but not the rest position: x becomes 1 + 10 * 0.5 = 6. Scale
    // curves multiply, so y is 2 * 1.5 = 3.
    a.SetPositionScale(0.5f);
    a.Evaluate(0.0f);
    EXPECT_EQ(body.transform().localPosition(), glm::vec3(6, 2, 3));
    EXPECT_EQ(body.transform().localScale(), glm::vec3(2, 3, 2));
    // The curve's turn is applied in the rest pose's own frame, hence rest on the left.
    const glm::quat expected = rest * np::QuaternionFromEuler({30, 0, 0});
    // A quaternion and its negative are the same rotation, so the absolute dot product is compared
    // with 1.
    EXPECT_NEAR(std::abs(glm::dot(body.transform().localRotation(), expected)), 1.0f, 1e-5f);
    a.SetBool("rest", true);
    // The Rest state has no clip, so no curve drives the body here and its channels must return to
    // the values set at the top.
    a.Evaluate(0.1f);
    EXPECT_EQ(body.transform().localPosition(), glm::vec3(1, 2, 3)) << "undriven channels go back to rest";
    EXPECT_EQ(body.transform().localScale(), glm::vec3(2, 2, 2));
    EXPECT_NEAR(std::abs(glm::dot(body.transform().localRotation(), rest)), 1.0f, 1e-5f);
}

TEST_F(AnimatorTransitions, PlayRestartsAStateFromItsStart) {
    auto c = ThreePoses();
    Animator& a = Make(c);
    a.Evaluate(0.7f);
    // Play takes effect at once, before the next evaluation, and the 0.7 s spent in A must not
    // carry over.
    a.Play("B");
    EXPECT_TRUE(a.IsInState("B"));
    EXPECT_FLOAT_EQ(a.normalizedTime(), 0.0f);
    a.Evaluate(0.25f);
    EXPECT_NEAR(a.normalizedTime(), 0.25f, 1e-6f);
    EXPECT_FLOAT_EQ(X(), 10.0f) << "no fade";
    a.Play("B");
    EXPECT_FLOAT_EQ(a.normalizedTime(), 0.0f) << "the same state restarts too";
}

TEST_F(AnimatorTransitions, UnknownParameterIsReportedOnceAndIgnored) {
    np::LogCapture log;
    Animator& a = Make(ThreePoses());
    a.SetBool("nope", true);
    // The second call must not log again, and neither may the GetBool that follows, since exactly
    // one warning is counted.
    a.SetBool("nope", true);
    EXPECT_FALSE(a.GetBool("nope"));
    int warnings = 0;
    for (const auto& line : log.lines()) warnings += line.text.find("no parameter") != std::string::npos ? 1 : 0;
    EXPECT_EQ(warnings, 1);
}

TEST(AnimatorController, RejectsWhatCouldNeverWork) {
    struct Case {
        const char* label;
        TransitionSpec transitionSpec;
        const char* message;
    };
    // These specs are refused when added, before an Animator ever runs them. The last has neither
    // a condition nor an exit time, so nothing would hold it back on any evaluation.
    const Case cases[] = {
        {"unknown state", Cut("A", "Z", {"go"}), "unknown state \"Z\""},
        {"unknown parameter", Cut("A", "B", {"went"}), "unknown parameter \"went\""},
        {"negated trigger", Cut("A", "B", {"!jump"}), "a trigger can only be tested for being set"},
        {"fires every frame", Cut("*", "B", {}), "needs a condition or an exit time"},
    };
    for (const Case& c : cases) {
        auto controller = ThreePoses();
        try {
            controller->AddTransition(c.transitionSpec);
            ADD_FAILURE() << c.label << ": accepted";
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << c.label << ": " << error.what();
        }
    }
    auto controller = ThreePoses();
    EXPECT_THROW(controller->AddParameter("go", AnimatorParameterType::Bool), std::invalid_argument);
    EXPECT_THROW(controller->AddState("A", nullptr), std::invalid_argument);
}

TEST(AnimatorController, NamesBecomeTheSameIdsEverywhere) {
    EXPECT_EQ(np::StringToHash("sit"), Animator::StringToHash(std::string("sit")));
    EXPECT_NE(np::StringToHash("sit"), np::StringToHash("Sit"));
    auto a = ThreePoses();
    auto b = std::make_shared<AnimatorController>("Other");
    // x takes index 0 here, so go has index 1 in b and 0 in a, while its id must be equal in both
    // because it depends on the name alone.
    b->AddParameter("x", AnimatorParameterType::Bool);
    b->AddParameter("go", AnimatorParameterType::Bool);
    EXPECT_EQ(a->parameters()[static_cast<size_t>(a->FindParameter("go"))].id,
              b->parameters()[static_cast<size_t>(b->FindParameter("go"))].id);
    EXPECT_EQ(a->FindParameter(np::StringToHash("go")), 0);
}

}  // namespace
