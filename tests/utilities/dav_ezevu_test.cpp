/*
 * Checks the helper functions for random picks, nearest points, mesh area and timed interpolation.
 * The timed ones are routines that the engine's scheduler advances frame by frame, so their tests
 * start one, run frames of a known length and compare the value after each. The frame in which a
 * routine starts already counts as its first step, unless a delay comes first. With the usual
 * frame of 0.25 s the times add up exactly, which lets the tests name the frame in which something
 * ends.
 */
#include "utilities/dav_ezevu.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/random/random.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace {

using Utility::DavEzevu;

// Starts a timed sequence from a component's Update, as game code does, so that its first
// step sees that frame's time.
struct Starter : np::Component {
    // Runs in the next Update and only there; an empty function means that there is nothing to do.
    std::function<void(Starter&)> once;
    void Update() override {
        if (!once) return;
        // Taken out and cleared before the call, so the function runs once and may itself set a
        // new one for a later frame.
        auto fn = std::move(once);
        once = nullptr;
        fn(*this);
    }
};

// Owns an engine with a single Starter object, through which most of the timed tests begin their
// routine.
class DavEzevuTest : public ::testing::Test {
protected:
    void Frames(int count, double seconds = 0.25) {
        for (int i = 0; i < count; ++i) engine.Frame(seconds);
    }
    // Runs one frame of `seconds` in which the sequence starts.
    np::RoutineHandle StartInFrame(np::Routine routine, double seconds = 0.25) {
        // A std::function has to be copyable, so the routine is kept behind a shared pointer and
        // moved out when the update runs.
        auto holder = std::make_shared<np::Routine>(std::move(routine));
        np::RoutineHandle handle = 0;
        // The handle is captured by reference, which holds because the update runs inside the
        // Frame call below, before this function returns.
        starter->once = [&handle, holder](Starter& s) { handle = s.StartRoutine(std::move(*holder)); };
        engine.Frame(seconds);
        return handle;
    }
    // Starts a sequence between frames; it runs at once up to its first wait.
    np::RoutineHandle StartNow(np::Routine routine) { return engine.scheduler().Start(std::move(routine)); }

    np::Engine engine;
    // Has to stay below the engine: members are initialised in the order of their declaration, and
    // this one is created by the engine.
    Starter* starter = engine.CreateObject("Starter").AddComponent<Starter>();
};

TEST_F(DavEzevuTest, RandomItemOfOneElementIsThatElement) {
    const std::vector<std::string> one = {"only"};
    for (int i = 0; i < 20; ++i) EXPECT_EQ(DavEzevu::RandomItem(one), "only");
}

TEST_F(DavEzevuTest, RandomItemReachesEveryElement) {
    const std::vector<int> items = {10, 20, 30, 40};
    std::set<int> seen;
    np::Random random(1234);
    // Two picks a round make 800 draws from four items, so missing one by chance is out of the
    // question in practice.
    for (int i = 0; i < 400; ++i) {
        seen.insert(DavEzevu::RandomItem(items));
        seen.insert(DavEzevu::RandomItem(items, random));
    }
    EXPECT_EQ(seen, std::set<int>(items.begin(), items.end()));
}

TEST_F(DavEzevuTest, RandomItemOfAnEmptyListFailsWithTheFixedMessage) {
    const std::vector<int> empty;
    try {
        DavEzevu::RandomItem(empty);
        // Reached only if the call returned, so a missing exception cannot pass unnoticed.
        FAIL() << "an item was picked from an empty list";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Cannot select a random item from an empty list");
    }
}

TEST_F(DavEzevuTest, GetClosestTransformPrefersTheNearestAndTheEarlierOnATie) {
    auto at = [&](const glm::vec3& p) {
        np::Transform* t = &engine.CreateObject("Point").transform();
        t->SetPosition(p);
        return t;
    };
    np::Transform* far = at({10, 0, 0});
    np::Transform* tieFirst = at({0, 2, 0});
    np::Transform* tieSecond = at({0, -2, 0});
    np::Transform* parent = at({100, 0, 0});
    np::Transform* child = at({0, 0, 0});
    child->SetParent(parent, false);  // near the origin locally, far away in the world
    child->SetLocalPosition({0.1f, 0, 0});

    EXPECT_EQ(DavEzevu::GetClosestTransform({}, glm::vec3(0.0f)), nullptr);
    // By local position the child would win with a distance of 0.1, but in the world it stands at
    // x = 100.1. The two points at distance 2 tie, and the one listed first is returned.
    EXPECT_EQ(DavEzevu::GetClosestTransform({far, tieFirst, tieSecond, child}, glm::vec3(0.0f)), tieFirst);
    // The null entry is skipped, and with the order of the tied points swapped the other one wins.
    EXPECT_EQ(DavEzevu::GetClosestTransform({nullptr, far, tieSecond, tieFirst}, glm::vec3(0.0f)), tieSecond);
    EXPECT_EQ(DavEzevu::GetClosestTransform({far, child}, glm::vec3(99, 0, 0)), child);
    // There is no limit on distance: a single candidate is returned even from 60 units away.
    EXPECT_EQ(DavEzevu::GetClosestTransform({far}, glm::vec3(-50, 0, 0)), far);
}

TEST_F(DavEzevuTest, LerpPositionStartsAtTheStartEndsExactlyAtTheEndAndCallsBackOnce) {
    np::Transform& target = engine.CreateObject("Coin").transform();
    target.SetPosition({50, 50, 50});
    int completions = 0;
    const glm::vec3 start(1, 2, 3);
    const glm::vec3 end(-4.3f, 0.7f, 9.1f);
    // The target stands at (50, 50, 50) beforehand, and that place plays no part. After the first
    // 0.25 s x is 1 - 5.3 * 0.25 = -0.325.
    StartInFrame(DavEzevu::LerpPosition(target, start, end, 1.0f, [&] { ++completions; }));
    EXPECT_NEAR(target.position().x, start.x + (end.x - start.x) * 0.25f, 1e-4f);
    EXPECT_NEAR(target.position().z, start.z + (end.z - start.z) * 0.25f, 1e-4f);
    Frames(1);
    EXPECT_NEAR(target.position().x, start.x + (end.x - start.x) * 0.5f, 1e-4f);
    Frames(2);
    // Compared exactly: a rounding remainder from the interpolation would fail here.
    EXPECT_EQ(target.position(), end);
    EXPECT_EQ(completions, 0);  // called back once a frame begins at the end
    Frames(1);
    EXPECT_EQ(completions, 1);
    Frames(4);
    EXPECT_EQ(target.position(), end);
    EXPECT_EQ(completions, 1);
}

TEST_F(DavEzevuTest, LerpPositionStopsQuietlyWhenItsTargetIsDestroyed) {
    np::GameObject& coin = engine.CreateObject("Coin");
    int completions = 0;
    const np::RoutineHandle h = StartInFrame(DavEzevu::LerpPosition(coin.transform(), {0, 0, 0}, {1, 1, 1}, 1.0f,
                                                                     [&] { ++completions; }));
    engine.Destroy(&coin);
    // Six frames are 1.5 s, longer than the whole movement, so the callback would have come by now
    // if the routine had gone on.
    Frames(6);
    EXPECT_FALSE(engine.scheduler().IsRunning(h));
    EXPECT_EQ(completions, 0);
}

TEST_F(DavEzevuTest, LerpTransformScaleWithNoTimeSetsTheEndAtOnceAndStillCallsBack) {
    for (float lerpTime : {0.0f, -1.0f}) {
        SCOPED_TRACE(lerpTime);
        np::Transform& target = engine.CreateObject("Icon").transform();
        int completions = 0;
        // No curve is given, and with no time to pass none has to be read.
        StartNow(DavEzevu::LerpTransformScale(target, lerpTime, glm::vec3(0.5f), glm::vec3(2, 3, 4), nullptr,
                                         [&] { ++completions; }));
        // No frame has run yet: the end scale and the callback both happen within the start.
        EXPECT_EQ(target.localScale(), glm::vec3(2, 3, 4));
        EXPECT_EQ(completions, 1);
        Frames(3);
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(DavEzevuTest, LerpTransformScaleFollowsTheCurve) {
    np::Transform& target = engine.CreateObject("Icon").transform();
    int completions = 0;
    std::vector<float> readAt;
    auto curve = [&](float t) {
        readAt.push_back(t);
        return t * t;
    };
    StartInFrame(DavEzevu::LerpTransformScale(target, 1.0f, glm::vec3(1.0f), glm::vec3(3.0f), curve,
                                              [&] { ++completions; }));
    Frames(1);  // half way: curve 0.25
    // The curve turns the time 0.5 into 0.25, so the scale is 1.5 and not the 2 of a straight
    // line.
    EXPECT_NEAR(target.localScale().x, 1.0f + 2.0f * 0.25f, 1e-4f);
    Frames(2);
    EXPECT_EQ(target.localScale(), glm::vec3(3.0f));
    EXPECT_EQ(completions, 0);
    Frames(1);
    EXPECT_EQ(completions, 1);
    // The curve is never asked for a time outside 0 to 1, so it need not handle any overshoot.
    for (float t : readAt) {
        EXPECT_GE(t, 0.0f);
        EXPECT_LE(t, 1.0f);
    }

    // The form without a callback runs the same way.
    np::Transform& other = engine.CreateObject("Other").transform();
    StartInFrame(
        DavEzevu::LerpTransformScale(other, 0.5f, glm::vec3(0.0f), glm::vec3(1.0f), [](float t) { return t; }));
    // One frame of 0.25 s is half of this duration.
    EXPECT_NEAR(other.localScale().y, 0.5f, 1e-4f);
    Frames(1);
    EXPECT_EQ(other.localScale(), glm::vec3(1.0f));
}

TEST_F(DavEzevuTest, LerpFillAmountEndsAtExactlyTheEndValueNeverBeyond) {
    std::vector<float> fills;
    StartInFrame(DavEzevu::LerpFillAmount([&](float f) { fills.push_back(f); }, 0.0f, 1.0f, 0.5f, 0.0f), 0.07);
    for (int i = 0; i < 60; ++i) engine.Frame(0.07);  // steps that do not divide the duration
    ASSERT_FALSE(fills.empty());
    EXPECT_EQ(fills.back(), 1.0f);
    for (size_t i = 0; i < fills.size(); ++i) {
        EXPECT_GE(fills[i], 0.0f);
        EXPECT_LE(fills[i], 1.0f);
        // The first value has none before it to be compared with.
        if (i > 0) {
            EXPECT_GE(fills[i], fills[i - 1]);
        }
    }
    EXPECT_EQ(fills.size(), 8u);  // 7 steps of 0.07 s stay below 0.5 s; the 8th reaches it
}

TEST_F(DavEzevuTest, LerpFillAmountWaitsForItsDelay) {
    std::vector<float> fills;
    // The delay counts from the starting frame, whose own 0.25 s do not shorten it. Two more
    // frames make up the 0.5 s.
    StartInFrame(DavEzevu::LerpFillAmount([&](float f) { fills.push_back(f); }, 1.0f, 0.0f, 1.0f, 0.5f));
    Frames(1);
    EXPECT_TRUE(fills.empty());
    Frames(1);  // the delay is over: the first step runs in the same frame
    ASSERT_EQ(fills.size(), 1u);
    // The frame that ends the delay counts as a full step of 0.25 s, on the way from 1 down to 0.
    EXPECT_NEAR(fills[0], 0.75f, 1e-5f);
}

TEST_F(DavEzevuTest, LerpRectTransformPosByReadsItsStartAtOnce) {
    // The start (10, 20) and the change (-10, 5) give the end (0, 25), with (5, 22.5) half way.
    glm::vec2 anchored(10, 20);
    StartInFrame(DavEzevu::LerpRectTransformPosBy([&] { return anchored; }, [&](glm::vec2 p) { anchored = p; },
                                                  glm::vec2(-10, 5), 0.5f, 0.25f));
    anchored = glm::vec2(100, 100);  // a later change does not move the start
    Frames(1);                        // the delay ends on this frame and the first step follows
    EXPECT_NEAR(anchored.x, 5.0f, 1e-4f);
    EXPECT_NEAR(anchored.y, 22.5f, 1e-4f);
    Frames(1);
    EXPECT_EQ(anchored, glm::vec2(0, 25));
    // A planted value: any write after the end would replace it.
    anchored = glm::vec2(7, 7);
    Frames(3);
    EXPECT_EQ(anchored, glm::vec2(7, 7));  // finished: no more writes
}

TEST_F(DavEzevuTest, SetterLerpsStopWhenTheirGuardIsDestroyed) {
    np::GameObject& bar = engine.CreateObject("Bar");
    int writes = 0;
    const np::RoutineHandle h =
        StartInFrame(DavEzevu::LerpRectTransformPos([&](glm::vec2) { ++writes; }, {0, 0}, {1, 1}, 2.0f, &bar));
    Frames(1);
    // The number of writes so far does not matter, only that it stops growing once the guard is
    // gone.
    const int before = writes;
    engine.Destroy(&bar);
    Frames(3);
    EXPECT_EQ(writes, before);
    EXPECT_FALSE(engine.scheduler().IsRunning(h));
}

TEST_F(DavEzevuTest, AreaOfMeshViaTrianglesIsTwiceTheSurface) {
    const std::vector<glm::vec3> square = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    // Each of the two triangles has an area of 0.5 and adds twice that, which makes 2 for a unit
    // square.
    EXPECT_FLOAT_EQ(DavEzevu::AreaOfMeshViaTriangles(square, {0, 1, 2, 0, 2, 3}), 2.0f);
    // Winding does not matter; a trailing partial triangle is ignored.
    EXPECT_FLOAT_EQ(DavEzevu::AreaOfMeshViaTriangles(square, {0, 2, 1, 0, 3, 2, 1}), 2.0f);
    const std::vector<glm::vec3> tilted = {{0, 0, 0}, {3, 0, 0}, {0, 0, 4}};
    // A right triangle with sides 3 and 4 has an area of 6, so the result is 12.
    EXPECT_FLOAT_EQ(DavEzevu::AreaOfMeshViaTriangles(tilted, {0, 1, 2}), 12.0f);
    EXPECT_EQ(DavEzevu::AreaOfMeshViaTriangles(square, {}), 0.0f);
    try {
        // The list has four points, so 7 is out of range; the message has to name the bad index.
        DavEzevu::AreaOfMeshViaTriangles(square, {0, 1, 7});
        FAIL() << "a bad index was accepted";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("index 7"), std::string::npos) << e.what();
    }
}

TEST_F(DavEzevuTest, ThrowDirectionStaysInsideTheConeAndFollowsTheSeed) {
    const glm::vec3 centre(0, 5, 1);
    for (int i = 0; i < 200; ++i) {
        const glm::vec3 v = DavEzevu::ReturnVectorToThrowRandomlyInACone(centre, 1.0f, 0.5f, 2.0f, true, {});
        EXPECT_LE(std::abs(v.x - centre.x), 1.0f);
        EXPECT_LE(std::abs(v.y - centre.y), 0.5f);
        EXPECT_LE(std::abs(v.z - centre.z), 2.0f);
    }
    // With no spread on any axis the centre comes back exactly.
    EXPECT_EQ(DavEzevu::ReturnVectorToThrowRandomlyInACone(centre, 0, 0, 0), centre);
    engine.random().InitState(77);
    const glm::vec3 a = DavEzevu::ReturnVectorToThrowRandomlyInACone(centre, 1, 1, 1);
    engine.random().InitState(77);
    // A separate generator with the same seed replays the draws. They go into named values first,
    // because C++ does not fix the order in which function arguments are evaluated.
    np::Random same(77);
    const float x = same.Range(-1.0f, 1.0f);
    const float y = same.Range(-1.0f, 1.0f);
    const float z = same.Range(-1.0f, 1.0f);
    EXPECT_EQ(a, centre + glm::vec3(x, y, z));  // drawn x, then y, then z
}

TEST_F(DavEzevuTest, NearestPointOnAxis) {
    struct Case {
        glm::vec3 axis;
        glm::vec3 point;
        bool isNormalized;
        glm::vec3 expected;
    };
    // The plain projection of (3, 4, 5) on the y axis is (0, 4, 0). With the axis (0, 2, 0) taken
    // as unit, the dot product 8 times 2 gives 16. A zero axis gives the origin, where normalising
    // it would divide by zero.
    const std::vector<Case> cases = {
        {{0, 2, 0}, {3, 4, 5}, false, {0, 4, 0}},
        {{0, 2, 0}, {3, 4, 5}, true, {0, 16, 0}},  // trusted as unit: scaled twice by the length
        {{1, 1, 0}, {2, 0, 7}, false, {1, 1, 0}},
        {{0, 0, 0}, {2, 0, 7}, false, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        const glm::vec3 p = DavEzevu::NearestPointOnAxis(c.axis, c.point, c.isNormalized);
        EXPECT_NEAR(p.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(p.y, c.expected.y, 1e-5f);
        EXPECT_NEAR(p.z, c.expected.z, 1e-5f);
    }
}

}  // namespace
