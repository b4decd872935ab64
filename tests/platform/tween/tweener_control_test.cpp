/*
 * Starts tweens, steps them through whole engine frames and checks how control calls, callbacks
 * and destroyed targets affect them. A frame is 0.25 s unless a test says otherwise, so the 1 s
 * linear move made by MoveX covers 2.5 units a frame and finishes on the fourth. The expected
 * positions and callback counts follow from that. Tweens are addressed by id, and many tests go on
 * using an id after its tween has ended. The last test builds its own engines to check how a
 * Tweener is found.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/log/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/tween/tweener.h"
#include "tween_scene.h"

namespace {

using np::Ease;
using np::LoopType;
using np::TweenId;

// GoogleTest builds a new fixture for each test, so every test starts with its own engine and
// Tweener. The scene outlives the locals of the test body, so a callback that captures a local is
// valid only for frames stepped inside that body.
class TweenControlTest : public ::testing::Test {
protected:
    // A linear 1 s move of x from 0 to 10 that counts its completions.
    TweenId MoveX(np::GameObject& object, int* completions = nullptr) {
        return scene.tweener.LocalMoveX(object.transform(), 10.0f, 1.0f)
            .SetEase(Ease::Linear)
            .OnComplete([completions] {
                // Tests that do not count completions leave the pointer null.
                if (completions) ++*completions;
            });
    }
    float X(np::GameObject& object) { return object.transform().localPosition().x; }

    np::testing::TweenScene scene;
};

TEST_F(TweenControlTest, CompleteJumpsToTheEndAndCallsBackOnce) {
    np::GameObject& a = scene.Object();
    int completions = 0;
    const TweenId id = MoveX(a, &completions);
    scene.Frames(1);
    // The tween is at 2.5 here. Completing it must write the end value and run the callback at
    // once, as no frame is stepped before the checks.
    scene.tweener.Complete(id);
    EXPECT_EQ(X(a), 10.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(scene.tweener.IsActive(id));
    // Neither a second Complete nor the frames past the original end may fire the callback again.
    scene.tweener.Complete(id);
    scene.Frames(6);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenControlTest, CompletingATweenStillInItsDelayReadsItsStartFirst) {
    np::GameObject& a = scene.Object();
    a.transform().SetLocalPosition({0, 0, 0});
    const TweenId id = scene.tweener.Scale(a.transform(), {3, 3, 3}, 1.0f).SetLoops(2, LoopType::Yoyo).SetDelay(5.0f);
    // Set after the tween was made: a start captured at creation would bring the yoyo back to the
    // old scale instead of 2.
    a.transform().SetLocalScale({2, 2, 2});
    scene.tweener.Complete(id);
    // Two yoyo runs end where they began: at the scale when the tween was completed.
    EXPECT_EQ(a.transform().localScale(), glm::vec3(2, 2, 2));
    EXPECT_FALSE(scene.tweener.IsActive(id));
}

TEST_F(TweenControlTest, CancelStopsWhereItIsWithoutACallback) {
    np::GameObject& a = scene.Object();
    int completions = 0;
    const TweenId id = MoveX(a, &completions);
    scene.Frames(2);
    scene.tweener.Cancel(id);
    // Together with the two frames before the cancel this is 2 s, well past the end, so a tween
    // that was still running would have reached 10 and called back.
    scene.Frames(6);
    EXPECT_NEAR(X(a), 5.0f, 1e-4f);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(scene.tweener.IsActive(id));
}

TEST_F(TweenControlTest, PauseHoldsTheTweenAndPlayResumesIt) {
    np::GameObject& a = scene.Object();
    const TweenId id = MoveX(a);
    scene.Frames(1);
    scene.tweener.Pause(id);
    // A paused tween is still active; only IsPlaying tells the two states apart.
    EXPECT_TRUE(scene.tweener.IsActive(id));
    EXPECT_FALSE(scene.tweener.IsPlaying(id));
    // These 2.5 s exceed the whole duration. If paused time were counted, Play would finish the
    // move at once instead of taking it from 2.5 to 5.
    scene.Frames(10);
    EXPECT_NEAR(X(a), 2.5f, 1e-4f);
    scene.tweener.Play(id);
    scene.Frames(1);
    EXPECT_NEAR(X(a), 5.0f, 1e-4f);
}

TEST_F(TweenControlTest, EveryCallOnAFinishedOrUnknownHandleIsHarmless) {
    np::GameObject& a = scene.Object();
    int completions = 0;
    const TweenId done = MoveX(a, &completions);
    scene.Frames(4);
    ASSERT_EQ(completions, 1);
    // A new tween takes the finished one's storage; the old handle must not reach it.
    np::GameObject& b = scene.Object();
    int otherCompletions = 0;
    const TweenId live = MoveX(b, &otherCompletions);
    // Ids keep growing even when storage is reused, which is how an old id can be told from the
    // tween that now sits in its place.
    EXPECT_GT(live, done);
    // One finished id, the empty id, a negative one and one that was never handed out.
    for (TweenId id : {done, np::kNoTween, TweenId{-3}, TweenId{987654}}) {
        scene.tweener.SetEase(id, Ease::OutBounce);
        scene.tweener.SetDelay(id, 3.0f);
        // A setting that leaked through to the live tween would show at the end: a 3 s delay or an
        // endless loop would keep b from reaching 10 in four frames.
        scene.tweener.SetLoops(id, -1, LoopType::Yoyo);
        // Adding 100 makes a wrongly attached callback stand out from an ordinary second
        // completion.
        scene.tweener.OnComplete(id, [&] { completions += 100; });
        scene.tweener.OnUpdate(id, [&] { completions += 100; });
        scene.tweener.SetUnscaled(id, true);
        scene.tweener.SetTarget(id, &a);
        scene.tweener.Pause(id);
        scene.tweener.Play(id);
        scene.tweener.Complete(id);
        scene.tweener.Cancel(id);
        EXPECT_FALSE(scene.tweener.IsActive(id));
    }
    // A default-made handle refers to no tween, yet the whole chain of setters must still work on
    // it.
    np::TweenHandle{}.SetEase(Ease::InBack).SetDelay(1.0f).OnComplete([] {});
    scene.Frames(4);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(otherCompletions, 1);
    EXPECT_EQ(X(b), 10.0f);
}

TEST_F(TweenControlTest, ControlByTargetReachesOnlyThatObjectsTweens) {
    np::GameObject& a = scene.Object("A");
    np::GameObject& b = scene.Object("B");
    int aDone = 0;
    int bDone = 0;
    const TweenId a1 = MoveX(a, &aDone);
    const TweenId a2 = scene.tweener.Scale(a.transform(), {2, 2, 2}, 1.0f).OnComplete([&] { ++aDone; });
    const TweenId b1 = MoveX(b, &bDone);
    float bValue = 0.0f;
    // A value tween has no transform to take its target from, so &b is passed to tie it to B.
    // Without that, CompleteAll(b) would not reach it.
    const TweenId b2 = scene.tweener.Value(0.0f, 1.0f, 1.0f, [&](float v) { bValue = v; }, &b).OnComplete([&] {
        ++bDone;
    });
    EXPECT_EQ(scene.tweener.ActiveCount(), 4);

    scene.tweener.PauseAll(a);
    scene.Frames(1);
    EXPECT_EQ(X(a), 0.0f);
    EXPECT_NEAR(X(b), 2.5f, 1e-4f);
    // The frame spent paused must not count, so the next one takes A to 2.5 and not to 5.
    scene.tweener.PlayAll(a);
    scene.Frames(1);
    EXPECT_NEAR(X(a), 2.5f, 1e-4f);

    // B is only half way. Both of its tweens must jump to their ends and call back within this
    // call, while A's stay active.
    scene.tweener.CompleteAll(b);
    EXPECT_EQ(bDone, 2);
    EXPECT_EQ(X(b), 10.0f);
    EXPECT_EQ(bValue, 1.0f);
    EXPECT_FALSE(scene.tweener.IsActive(b1));
    EXPECT_FALSE(scene.tweener.IsActive(b2));
    EXPECT_TRUE(scene.tweener.IsActive(a1));

    scene.tweener.CancelAll(a);
    EXPECT_FALSE(scene.tweener.IsActive(a1));
    EXPECT_FALSE(scene.tweener.IsActive(a2));
    scene.Frames(4);
    // Cancelling ended A's tweens, so neither of them may report a completion.
    EXPECT_EQ(aDone, 0);
    EXPECT_EQ(bDone, 2);
    EXPECT_EQ(scene.tweener.ActiveCount(), 0);
}

TEST_F(TweenControlTest, CancelAllStopsEverything) {
    int completions = 0;
    for (int i = 0; i < 5; ++i) MoveX(scene.Object(), &completions);
    // This tween has no target, so only the CancelAll without an argument can reach it.
    scene.tweener.Value(0, 1, 1, [](float) {}).OnComplete([&] { ++completions; });
    scene.Frames(1);
    scene.tweener.CancelAll();
    EXPECT_EQ(scene.tweener.ActiveCount(), 0);
    scene.Frames(8);
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenControlTest, ADestroyedTargetEndsItsTweensSilently) {
    np::GameObject& a = scene.Object();
    int completions = 0;
    int stepsAfterDestroy = 0;
    bool destroyed = false;
    const TweenId move = MoveX(a, &completions);
    np::Transform* raw = &a.transform();
    // The setter writes through a raw pointer: after the object's memory is released this
    // would be a use after free, which the sanitiser reports.
    const TweenId custom = scene.tweener
                               .To([raw] { return raw->localScale(); },
                                   [&, raw](glm::vec3 s) {
                                       if (destroyed) ++stepsAfterDestroy;
                                       raw->SetLocalScale(s);
                                   },
                                   glm::vec3(4.0f), 1.0f, &a)
                               .OnComplete([&] { ++completions; });
    // One frame first, so that both tweens have started and read their start values before the
    // object goes.
    scene.Frames(1);
    scene.engine.Destroy(&a);
    destroyed = true;
    // The tweens must be gone as soon as Destroy returns, before another frame is stepped.
    EXPECT_FALSE(scene.tweener.IsActive(move));
    EXPECT_FALSE(scene.tweener.IsActive(custom));
    EXPECT_EQ(scene.tweener.ActiveCount(), 0);
    // The old ids must stay harmless even though the transform behind them no longer exists.
    scene.tweener.Complete(move);
    scene.tweener.Pause(custom);
    scene.Frames(6);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(stepsAfterDestroy, 0);
}

TEST_F(TweenControlTest, ATargetDestroyedByAnotherTweensCallbackInTheSameStep) {
    np::GameObject& victim = scene.Object("Victim");
    int victimCompletions = 0;
    // Lasts a single frame, so its completion destroys the victim in the middle of the first step.
    scene.tweener.Value(0, 1, 0.25f, [](float) {}).OnComplete([&] { scene.engine.Destroy(&victim); });
    // Made second so that its turn comes after the destroying callback in that same step. The
    // Tweener must notice that the target has gone before it writes to it.
    const TweenId doomed = MoveX(victim, &victimCompletions);
    scene.Frames(8);
    EXPECT_FALSE(scene.tweener.IsActive(doomed));
    EXPECT_EQ(victimCompletions, 0);
}

TEST_F(TweenControlTest, CallbacksMayStartAndCancelTweensDuringTheStep) {
    np::GameObject& a = scene.Object("A");
    np::GameObject& b = scene.Object("B");
    np::GameObject& c = scene.Object("C");
    int chainedDone = 0;
    int victimDone = 0;
    TweenId chained = np::kNoTween;

    // A finishes and starts a follow-up tween from inside its completion callback.
    scene.tweener.LocalMoveX(a.transform(), 1.0f, 0.25f).OnComplete([&] {
        // Starts during the first frame; its 0.5 s are then covered by the two frames stepped
        // below.
        chained = scene.tweener.LocalMoveY(a.transform(), 5.0f, 0.5f).OnComplete([&] { ++chainedDone; });
    });
    // B's step cancels C, which comes later in the same step, and then cancels itself.
    TweenId bId = np::kNoTween;
    // Declared ahead of the callback and captured by reference, because C's tween is made only
    // after B's. The callback reads the id when it runs, by which time it has been set.
    TweenId cId = np::kNoTween;
    bId = scene.tweener.LocalMoveZ(b.transform(), 3.0f, 1.0f).OnUpdate([&] {
        scene.tweener.Cancel(cId);
        scene.tweener.Cancel(bId);
    });
    cId = MoveX(c, &victimDone);
    scene.Frames(1);
    EXPECT_FALSE(scene.tweener.IsActive(bId));
    EXPECT_FALSE(scene.tweener.IsActive(cId));
    // Still 0, so the cancelled tween was skipped within the step and not just removed after it.
    EXPECT_EQ(X(c), 0.0f);
    EXPECT_TRUE(scene.tweener.IsActive(chained));
    scene.Frames(2);
    EXPECT_EQ(a.transform().localPosition().y, 5.0f);
    EXPECT_EQ(chainedDone, 1);
    EXPECT_EQ(victimDone, 0);
}

TEST_F(TweenControlTest, ACallbackThatStartsManyTweensDoesNotDisturbTheStep) {
    // Enough new tweens to make the Tweener's lists grow while it walks them.
    std::vector<std::unique_ptr<float>> values;
    int started = 0;
    int laterSteps = 0;
    scene.tweener.Value(0, 1, 1, [](float) {}).OnUpdate([&] {
        // The callback runs on each later step too; the guard makes it start its tweens only once.
        if (started > 0) return;
        for (int i = 0; i < 300; ++i, ++started) {
            values.push_back(std::make_unique<float>(0.0f));
            float* v = values.back().get();
            scene.tweener.Value(0, 1, 0.5f, [v](float x) { *v = x; }).OnUpdate([&] { ++laterSteps; });
        }
    });
    int after = 0;
    scene.tweener.Value(0, 1, 1, [](float) {}).OnUpdate([&] { ++after; });
    scene.Frames(1);
    EXPECT_EQ(after, 1);        // the tween behind the callback still stepped
    EXPECT_EQ(laterSteps, 0);   // new tweens begin on the next step
    scene.Frames(2);
    // 300 tweens of 0.5 s take two frames each, and the final step also calls OnUpdate: 300 * 2 =
    // 600.
    EXPECT_EQ(laterSteps, 600);
    for (const auto& v : values) EXPECT_EQ(*v, 1.0f);
}

TEST_F(TweenControlTest, ACallbackMayReplaceItselfOrCompleteItsOwnTween) {
    np::GameObject& a = scene.Object();
    int first = 0;
    int second = 0;
    TweenId id = np::kNoTween;
    id = scene.tweener.LocalMoveX(a.transform(), 10.0f, 2.0f).OnUpdate([&] {
        ++first;
        // Replaces the callback that is running at this moment, so the Tweener must not destroy it
        // before it returns. Of the three frames the first reaches the old callback and the other
        // two the new one.
        scene.tweener.OnUpdate(id, [&] { ++second; });
    });
    scene.Frames(3);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);

    int completions = 0;
    np::GameObject& b = scene.Object();
    TweenId self = np::kNoTween;
    // Completes itself from its own update in the first frame of a 2 s run. When the interrupted
    // step carries on, it must not finish the tween a second time.
    self = scene.tweener.Scale(b.transform(), {5, 5, 5}, 2.0f)
               .OnUpdate([&] { scene.tweener.Complete(self); })
               .OnComplete([&] { ++completions; });
    scene.Frames(3);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(b.transform().localScale(), glm::vec3(5, 5, 5));
}

TEST_F(TweenControlTest, AThrowingCallbackStopsOnlyItsOwnTweenAndIsReported) {
    np::LogCapture log;
    const TweenId bad = scene.tweener.Value(0, 1, 1, [](float v) {
        if (v > 0.3f) throw std::runtime_error("boom");
    });
    np::GameObject& a = scene.Object();
    // Made after the throwing tween and so stepped after it. An exception that escaped the step
    // would cost this move its progress, and it would not be at 5 after two frames.
    const TweenId good = MoveX(a);
    scene.Frames(2);
    EXPECT_FALSE(scene.tweener.IsActive(bad));
    EXPECT_TRUE(scene.tweener.IsActive(good));
    EXPECT_NEAR(X(a), 5.0f, 1e-4f);
    // The log must carry both the tween's id and the exception's text, so that the failing tween
    // can be found.
    EXPECT_TRUE(log.Contains(np::LogLevel::Error, "tween " + std::to_string(bad)));
    EXPECT_TRUE(log.Contains(np::LogLevel::Error, "boom"));
}

TEST_F(TweenControlTest, TimeScaleZeroHoldsGameTimeTweensButNotUnscaledOnes) {
    np::GameObject& game = scene.Object();
    np::GameObject& real = scene.Object();
    int realDone = 0;
    MoveX(game);
    // The delay has to run on the unscaled clock as well: one frame of delay and four of movement
    // make up the five frames below.
    scene.tweener.LocalMoveX(real.transform(), 10.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetUseUnscaledTime()
        .SetDelay(0.25f)
        .OnComplete([&] { ++realDone; });
    scene.engine.time().timeScale = 0.0;
    scene.Frames(5);
    EXPECT_EQ(X(game), 0.0f);
    EXPECT_EQ(X(real), 10.0f);
    EXPECT_EQ(realDone, 1);
    scene.engine.time().timeScale = 1.0;
    // Only these two frames move the game-time tween. The 1.25 s spent at time scale 0 are not
    // caught up.
    scene.Frames(2);
    EXPECT_NEAR(X(game), 5.0f, 1e-4f);
}

TEST(TweenerRegistryTest, EachEngineFindsItsOwnTweener) {
    np::Engine first;
    np::Engine second;
    // With no Tweener on an engine, Find reports it with null and Of throws. Code that can do
    // without tweens should therefore use Find.
    EXPECT_EQ(np::Tweener::Find(first), nullptr);
    EXPECT_THROW(np::Tweener::Of(first), std::logic_error);
    {
        // The inner block destroys both Tweeners while their engines live on, so the checks after
        // it can see that each one removed itself.
        np::Tweener a(first);
        np::Tweener b(second);
        EXPECT_EQ(&np::Tweener::Of(first), &a);
        EXPECT_EQ(&np::Tweener::Of(second), &b);
        // Registered with the frame: a tween made through it moves on the engine's frames.
        np::GameObject& object = second.CreateObject("Mover");
        np::Tweener::Of(second).MoveY(object.transform(), 4.0f, 0.25f);
        second.Frame(0.25);
        EXPECT_EQ(object.transform().position().y, 4.0f);
    }
    EXPECT_EQ(np::Tweener::Find(first), nullptr);
    EXPECT_EQ(np::Tweener::Find(second), nullptr);
    second.Frame(0.25);  // the destroyed Tweener is no longer called
}

}  // namespace
