// Pictures from the real executable with no display server: --screenshot, the script's
// `shot`, --size, --render-scale, --stats and the fall-back from the window to headless.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "platform/render/png_writer.h"
#include "platform/render/texture.h"
#include "game_process.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;

using AppTest::Lines;
using AppTest::ReadFile;
using AppTest::RunResult;

class HeadlessPicturesTest : public ::testing::Test {
protected:
    // Runs the game with no display server reachable, as on CI.
    // In a sanitized build the game's exit is leak-checked too (see tests/sanitizer_options.cpp).
    RunResult Run(const std::string& args) {
        return AppTest::RunGame("env -u DISPLAY -u WAYLAND_DISPLAY ", args, temp.path());
    }
    std::string DataArgs() const { return "--data-dir '" + (temp.path() / "data").string() + "' --seed 3"; }
    fs::path Script(const std::string& text) {
        const fs::path path = temp.path() / "script.txt";
        std::ofstream(path) << text;
        return path;
    }

    // The picture is the parlour, not a cleared screen: many colours.
    static void ExpectAScene(const fs::path& png, int width, int height) {
        SCOPED_TRACE(png.string());
        std::string error;
        const auto picture = np::ReadPng(png.string(), &error);
        ASSERT_TRUE(picture) << error;
        EXPECT_EQ(picture->width(), width);
        EXPECT_EQ(picture->height(), height);
        std::set<std::uint32_t> colours;
        for (int y = 0; y < picture->height(); y += 7) {
            for (int x = 0; x < picture->width(); x += 7) {
                const np::Rgba8 p = picture->GetPixel(x, y);
                colours.insert(static_cast<std::uint32_t>(p.r) << 16 | static_cast<std::uint32_t>(p.g) << 8 | p.b);
            }
        }
        EXPECT_GT(colours.size(), 50u);
    }

    AppTest::TempDir temp;
};

TEST_F(HeadlessPicturesTest, ScreenshotOptionWritesEveryNthFrameAndStatsCountTheRendering) {
    const fs::path shots = temp.path() / "shots";
    const RunResult r = Run("--headless " + DataArgs() + " --frames 4 --screenshot '" + shots.string() + ":2' --stats");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.err.empty()) << r.err;
    EXPECT_FALSE(fs::exists(shots / "frame-000001.png"));
    ExpectAScene(shots / "frame-000002.png", 540, 960);
    ExpectAScene(shots / "frame-000004.png", 540, 960);
    EXPECT_FALSE(fs::exists(shots / "frame-000003.png"));
    // "rendering p50 X ms": two of four frames were drawn, so the median is a drawn one or
    // between; p99 is a drawn frame and cannot be zero.
    const size_t at = r.out.find("rendering");
    ASSERT_NE(at, std::string::npos) << r.out;
    const size_t p99 = r.out.find("p99", at);
    ASSERT_NE(p99, std::string::npos) << r.out;
    EXPECT_GT(std::stod(r.out.substr(p99 + 4)), 0.0) << r.out;
}

TEST_F(HeadlessPicturesTest, ScriptShotsGoIntoTheScreenshotFolderOrWhereTheyAreNamed) {
    const fs::path shots = temp.path() / "shots";
    const fs::path absolute = temp.path() / "elsewhere" / "after.png";
    const fs::path script = Script("sleep 0.2\nshot before.png\nsleep 0.2\nshot " + absolute.string() + "\nquit\n");
    const RunResult r = Run("--headless " + DataArgs() + " --size 270x480 --render-scale 0.5 --screenshot '" +
                            shots.string() + ":1000' --script '" + script.string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    ExpectAScene(shots / "before.png", 270, 480);
    ExpectAScene(absolute, 270, 480);
}

TEST_F(HeadlessPicturesTest, AShotThatCannotBeWrittenStopsTheScriptWithOneLine) {
    const fs::path blocker = temp.path() / "file";
    std::ofstream(blocker) << "x";
    const std::string target = (blocker / "shot.png").string();  // a folder inside a file
    const RunResult r = Run("--headless " + DataArgs() + " --script '" + Script("shot " + target + "\n").string() + "'");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(Lines(r.err), 1) << r.err;
    EXPECT_NE(r.err.find(target), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("script.txt:1"), std::string::npos) << r.err;
}

TEST_F(HeadlessPicturesTest, WithoutADisplayTheWindowModeSaysSoOnceAndRunsHeadless) {
    const fs::path shots = temp.path() / "shots";
    const RunResult r = Run(DataArgs() + " --frames 60 --screenshot '" + shots.string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Lines(r.err), 1) << r.err;
    EXPECT_NE(r.err.find("no display server"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("running headless"), std::string::npos) << r.err;
    ExpectAScene(shots / "frame-000060.png", 540, 960);
}

}  // namespace
