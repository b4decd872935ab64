// One recorded script, pointer drags included, plays the same game whether frames are drawn
// or not and at whatever 9:16 size it runs; the game plays at any other size too.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/render/png_writer.h"
#include "platform/render/texture.h"
#include "platform/store/sqlite_preference_store.h"
#include "game_process.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;

using AppTest::ReadFile;
using AppTest::RunResult;

// Play, wipe the old polish off every nail with the pad, the thumbs last (pressed on the
// table and dragged: the pad keeps its offset from the finger), paint the nails of the left hand and the thumbs,
// finish, collect the reward and wait for the next customer. Shots are relative: into the
// --screenshot folder when there is one, else the folder the game runs in.
constexpr const char* kDragScript = R"(wait OnGameStarted 20
click PlayButton
wait OnCameraFocusedOnHand 20
sleep 1
down 0.5 0.75
move 0.14 0.82 0.5
move 0.36 0.82 0.6
move 0.36 0.85 0.2
move 0.14 0.85 0.6
move 0.14 0.79 0.2
move 0.36 0.79 0.6
move 0.64 0.82 0.5
move 0.86 0.82 0.6
move 0.86 0.85 0.2
move 0.64 0.85 0.6
move 0.64 0.79 0.2
move 0.86 0.79 0.6
move 0.62 0.76 0.5
move 0.38 0.76 0.6
move 0.38 0.73 0.2
move 0.62 0.73 0.6
up
wait OnActivityCompleted 10
sleep 2
down 0.5 0.45
move 0.12 0.5 0.5
move 0.38 0.5 0.8
move 0.38 0.53 0.2
move 0.12 0.53 0.8
move 0.12 0.56 0.2
move 0.38 0.56 0.8
move 0.42 0.475 0.4
move 0.58 0.475 0.5
move 0.60 0.47 0.4
move 0.54 0.47 0.4
up
sleep 1
shot painted.png
raise OnActivityFinish
wait OnLevelComplete 10
click ContinueButton
wait OnGameStarted 10
quit
)";

// Every stored value as text, by key.
std::map<std::string, std::string> StoredValues(const fs::path& dataDir) {
    std::string error;
    auto store = np::SqlitePreferenceStore::Open((dataDir / "prefs.sqlite").string(), &error);
    EXPECT_TRUE(store) << error;
    std::map<std::string, std::string> values;
    if (!store) return values;
    for (const std::string& key : store->Keys()) {
        values[key] = store->GetString(key, "") + "|" + std::to_string(store->GetInt(key, 0)) + "|" +
                      std::to_string(store->GetFloat(key, 0.0f));
    }
    return values;
}

// The pixels that show the red polish.
std::vector<bool> PolishMask(const np::Texture& picture) {
    std::vector<bool> mask;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const np::Rgba8 p = picture.GetPixel(x, y);
            mask.push_back(p.r > 170 && p.g < 90 && p.b < 100);
        }
    }
    return mask;
}

class ViewportReplayTest : public ::testing::Test {
protected:
    // Runs the game in `folder` with no display server reachable, as on CI.
    RunResult Run(const fs::path& folder, const std::string& args) {
        return AppTest::RunGame("cd '" + folder.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY ", args, folder);
    }

    AppTest::TempDir temp;
};

TEST_F(ViewportReplayTest, AScriptWithDragsPlaysTheSameDrawnOrNotAndAtAnother916Size) {
    const fs::path script = temp.path() / "drags.txt";
    AppTest::WriteFile(script, kDragScript);
    struct Way {
        std::string name;
        std::string args;
    };
    const std::vector<Way> ways = {
        {"nothing drawn", "--size 270x480"},
        {"every frame drawn", "--size 270x480 --screenshot '" + (temp.path() / "drawn" / "shots").string() + ":1'"},
        {"nothing drawn, four times the pixels", "--size 1080x1920"},
    };
    std::vector<std::string> traces;
    std::vector<std::map<std::string, std::string>> stored;
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        const fs::path folder = temp.MakeDir(std::to_string(traces.size()));
        const RunResult r = Run(folder, "--headless --seed 3 --data-dir '" + (folder / "data").string() + "' --script '" +
                                            script.string() + "' --trace '" + (folder / "trace.jsonl").string() +
                                            "' " + way.args);
        ASSERT_EQ(r.status, 0) << r.err;
        traces.push_back(ReadFile(folder / "trace.jsonl"));
        stored.push_back(StoredValues(folder / "data"));
    }
    // The drags themselves finished the wipe (no event raised by hand), in every way alike.
    EXPECT_NE(traces[0].find(R"("event":"OnActivityCompleted","args":["NailPolishRemover"])"), std::string::npos)
        << traces[0];
    EXPECT_NE(traces[0].find(R"("event":"OnGameStarted","args":[2])"), std::string::npos) << traces[0];
    EXPECT_EQ(traces[1], traces[0]) << "drawing every frame changed the game";
    EXPECT_EQ(traces[2], traces[0]) << "another size changed the game";
    EXPECT_EQ(stored[0].count("Level"), 1u);
    EXPECT_EQ(stored[1], stored[0]);
    EXPECT_EQ(stored[2], stored[0]);

    // At one size the polish lies on the same pixels, drawn every frame or once at the end.
    std::string error;
    const auto once = np::ReadPng((temp.path() / "0" / "painted.png").string(), &error);
    ASSERT_TRUE(once) << error;
    const auto everyFrame = np::ReadPng((temp.path() / "drawn" / "shots" / "painted.png").string(), &error);
    ASSERT_TRUE(everyFrame) << error;
    const std::vector<bool> polished = PolishMask(*once);
    EXPECT_GT(std::count(polished.begin(), polished.end(), true), 1000) << "the brush painted next to nothing";
    EXPECT_TRUE(polished == PolishMask(*everyFrame));
}

TEST_F(ViewportReplayTest, TheBuiltInPlayerServesACustomerAtAnySize) {
    // Odd, tiny, landscape and large pictures: the interface lays out for the size, the
    // player's touches land where it sees things, the customer is served; at 9:16 the visit
    // is the very same as at the usual size.
    struct Case {
        const char* size;
        bool nineBySixteen;
    };
    std::string usual;
    for (const Case c : {Case{"540x960", true}, Case{"1440x2560", true}, Case{"541x963", false}, Case{"64x64", false},
                         Case{"960x540", false}}) {
        SCOPED_TRACE(c.size);
        const fs::path folder = temp.MakeDir(c.size);
        const RunResult r = Run(folder, std::string("--headless --seed 3 --autoplay 1 --size ") + c.size +
                                            " --data-dir '" + (folder / "data").string() + "' --trace '" +
                                            (folder / "trace.jsonl").string() + "'");
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find("autoplay: served 1 of 1 customers"), std::string::npos) << r.out << r.err;
        const auto stored = StoredValues(folder / "data");
        const auto level = stored.find("Level");
        ASSERT_NE(level, stored.end());
        EXPECT_EQ(level->second.substr(0, 18), "{\"currentLevel\":2}");
        const std::string trace = ReadFile(folder / "trace.jsonl");
        if (usual.empty()) usual = trace;
        if (c.nineBySixteen) {
            EXPECT_EQ(trace, usual);
        }
    }
}

}  // namespace
