// The primary pointer takes every reported move, press and release in order, one press or
// release per frame, each where it happened.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/input/pointer_input.h"

namespace {

using Phase = np::PointerInput::TouchPhase;

// What one frame shows the game.
struct Seen {
    // A press frame has both down and held set; a release frame has up set with held already
    // false, so held means pressed at the end of the frame.
    bool down = false;
    bool held = false;
    bool up = false;
    glm::vec2 at{0.0f};
    Phase phase = Phase::None;

    // Positions are compared exactly, without tolerance, so expected values must be the very
    // numbers reported.
    bool operator==(const Seen& o) const {
        return down == o.down && held == o.held && up == o.up && at == o.at && phase == o.phase;
    }
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Seen;
// without it a failed comparison would print raw bytes.
std::ostream& operator<<(std::ostream& out, const Seen& s) {
    return out << (s.down ? "down " : "") << (s.held ? "held " : "") << (s.up ? "up " : "") << "at (" << s.at.x
               << ", " << s.at.y << ") phase " << static_cast<int>(s.phase);
}

class PointerInputTest : public ::testing::Test {
protected:
    // Runs the frame first and reads afterwards, so the result shows what that frame took from the
    // waiting reports. The getters fill Seen by position and must keep the order of its fields.
    Seen Frame() {
        engine.Frame(1.0 / 60.0);
        return {pointer.GetMouseButtonDown(), pointer.GetMouseButton(), pointer.GetMouseButtonUp(),
                pointer.mousePosition(), pointer.firstTouchPhase()};
    }
    std::vector<Seen> Frames(int count) {
        std::vector<Seen> seen;
        for (int i = 0; i < count; ++i) seen.push_back(Frame());
        return seen;
    }

    // Declared before the pointer, which is constructed from it; members are built in this order
    // and destroyed in reverse.
    np::Engine engine;
    np::PointerInput pointer{engine};
};

// Reports made between two frames, then what the frames after them show.
struct Case {
    std::string name;
    // Only a move passes its position on. For a press or a release the vector just documents where
    // it should land, which is the last move before it, so each list begins with a move.
    std::vector<std::pair<char, glm::vec2>> reports;  // 'm' move, 'p' press, 'r' release
    // One entry per frame, starting with the first after the reports. The list must be long enough
    // to use up the reports, since the test ends by expecting none pending.
    std::vector<Seen> frames;
};

TEST_F(PointerInputTest, ReportsBetweenTwoFramesArriveInOrderOnePressOrReleasePerFrame) {
    const glm::vec2 a{100, 200}, b{300, 400}, d{50, 60};
    // Traced for the drag: frame 1 takes the move to a and the press, and stops there. Frame 2
    // merges the moves to d and b, so d is never seen, and stops before the release. Frame 3
    // delivers the release at b.
    const std::vector<Case> cases = {
        {"a click inside one frame: the press in that frame, the release in the next, both where they were",
         {{'m', a}, {'p', a}, {'r', a}},
         {{true, true, false, a, Phase::Began}, {false, false, true, a, Phase::Ended}, {false, false, false, a, Phase::None}}},
        {"a press and a move in one frame: the press where it was pressed, then the move",
         {{'m', a}, {'p', a}, {'m', b}},
         {{true, true, false, a, Phase::Began}, {false, true, false, b, Phase::Moved}, {false, true, false, b, Phase::Stationary}}},
        {"moves before a press are taken together; the press is where the last of them left the pointer",
         {{'m', d}, {'m', b}, {'m', a}, {'p', a}},
         {{true, true, false, a, Phase::Began}, {false, true, false, a, Phase::Stationary}}},
        {"a press, a drag and a release in one frame take three frames, the release at the end of the drag",
         {{'m', a}, {'p', a}, {'m', d}, {'m', b}, {'r', b}},
         {{true, true, false, a, Phase::Began}, {false, true, false, b, Phase::Moved}, {false, false, true, b, Phase::Ended}}},
        {"two clicks in one frame are two clicks",
         {{'m', a}, {'p', a}, {'r', a}, {'m', b}, {'p', b}, {'r', b}},
         {{true, true, false, a, Phase::Began}, {false, false, true, a, Phase::Ended}, {true, true, false, b, Phase::Began},
          {false, false, true, b, Phase::Ended}, {false, false, false, b, Phase::None}}},
        {"a second press while pressed changes nothing",
         {{'m', a}, {'p', a}, {'p', a}, {'m', b}},
         {{true, true, false, a, Phase::Began}, {false, true, false, b, Phase::Moved}}},
        {"a release while released changes nothing",
         {{'m', a}, {'r', a}},
         {{false, false, false, a, Phase::None}, {false, false, false, a, Phase::None}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine and pointer for each case keep a held press, as the second-press case
        // leaves behind, from leaking into the next one.
        np::Engine fresh;
        np::PointerInput input(fresh);
        for (const auto& [kind, at] : c.reports) {
            if (kind == 'm') input.ReportPosition(at);
            if (kind == 'p') input.ReportPressed(true);
            if (kind == 'r') input.ReportPressed(false);
        }
        for (size_t i = 0; i < c.frames.size(); ++i) {
            fresh.Frame(1.0 / 60.0);
            const Seen seen{input.GetMouseButtonDown(), input.GetMouseButton(), input.GetMouseButtonUp(),
                            input.mousePosition(), input.firstTouchPhase()};
            EXPECT_EQ(seen, c.frames[i]) << "frame " << i + 1;
        }
        EXPECT_EQ(input.pendingReports(), 0u);
    }
}

TEST_F(PointerInputTest, APointerDraggedOffThePictureGoesOnAtItsEdge) {
    engine.viewport().SetSize({270, 480});
    pointer.ReportPosition({100, 100});
    pointer.ReportPressed(true);
    EXPECT_EQ(Frame().at, glm::vec2(100, 100));
    // Inside the picture, which spans [0, 270) x [0, 480).
    pointer.ReportPosition({-40, 700});
    const glm::vec2 topLeft = Frame().at;
    EXPECT_EQ(topLeft.x, 0.0f);
    // The upper edge is exclusive: 700 is held to just under 480, so rounding it down still gives
    // row 479, inside the picture.
    EXPECT_LT(topLeft.y, 480.0f);
    EXPECT_GT(topLeft.y, 479.99f);
    pointer.ReportPosition({500, -3});
    const glm::vec2 bottomRight = Frame().at;
    EXPECT_LT(bottomRight.x, 270.0f);
    EXPECT_GT(bottomRight.x, 269.99f);
    EXPECT_EQ(bottomRight.y, 0.0f);
    // The picture grows under the held finger: the same report now lies inside it.
    engine.viewport().SetSize({540, 960});
    // The limit follows the viewport's size at the time, not the size at the press: 500 was cut to
    // just under 270 before and now passes unchanged.
    pointer.ReportPosition({500, 700});
    EXPECT_EQ(Frame().at, glm::vec2(500, 700));
    // A release carries no position of its own, so it is expected where the last move left the
    // pointer.
    pointer.ReportPressed(false);
    const Seen released = Frame();
    EXPECT_TRUE(released.up);
    EXPECT_EQ(released.at, glm::vec2(500, 700));
}

TEST_F(PointerInputTest, TheReportedStateIsWhatTheFramesWillEndUpSeeing) {
    pointer.ReportPosition({10, 20});
    pointer.ReportPressed(true);
    pointer.ReportPressed(false);
    // The reported state already reflects the release, while GetMouseButton changes only with a
    // frame, and none has run yet.
    EXPECT_FALSE(pointer.reportedPressed());
    EXPECT_FALSE(pointer.GetMouseButton());
    EXPECT_EQ(pointer.pendingReports(), 3u);  // a move, a press and a release
    // Two frames are enough for three reports, because the move and the press share the first.
    const std::vector<Seen> seen = Frames(2);
    EXPECT_TRUE(seen[0].down);
    EXPECT_TRUE(seen[1].up);
    EXPECT_EQ(pointer.reportedPosition(), glm::vec2(10, 20));
}

}  // namespace
