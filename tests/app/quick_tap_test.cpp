// A script's pointer goes through the same queue as the window's: a press and a release
// given in one frame are a press in that frame and a release in the next, each where it was.
#include <gtest/gtest.h>

#include <string>

#include "game_process.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;

TEST(QuickTapTest, APressAndAReleaseInOneFrameOfAScriptPressPlay) {
    AppTest::TempDir temp;
    const fs::path script = temp.path() / "tap.txt";
    // Play is at the bottom middle of the parlour's first screen.
    AppTest::WriteFile(script, "wait OnGameStarted 20\nsleep 0.5\ndown 0.5 0.87\nup\nwait OnPlayLevelButtonPress 1\nquit\n");
    const fs::path trace = temp.path() / "trace.jsonl";
    const AppTest::RunResult r =
        AppTest::RunGame("", "--headless --seed 3 --data-dir '" + (temp.path() / "data").string() + "' --script '" +
                                 script.string() + "' --trace '" + trace.string() + "'",
                         temp.path());
    ASSERT_EQ(r.status, 0) << r.err;
    // Pressed in the frame after the sleep, released (and so clicked) in the next.
    const std::string text = AppTest::ReadFile(trace);
    const size_t started = text.find(R"("event":"OnGameStarted")");
    const size_t pressed = text.find(R"("event":"OnPlayLevelButtonPress")");
    ASSERT_NE(started, std::string::npos) << text;
    ASSERT_NE(pressed, std::string::npos) << text;
    const auto frameOf = [&](size_t at) { return std::stoi(text.substr(text.rfind("\"frame\":", at) + 8)); };
    EXPECT_EQ(frameOf(pressed) - frameOf(started), 30 + 2) << text;
}

}  // namespace
