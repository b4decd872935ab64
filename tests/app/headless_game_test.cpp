// The real executable, run headless the way tools and CI run it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/store/sqlite_preference_store.h"
#include "game_process.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;

using AppTest::Lines;
using AppTest::ReadFile;
using AppTest::RunResult;
using AppTest::WriteFile;

// Launches the built executable as a child process and judges it from outside, by exit status,
// captured output, the JSON trace and the SQLite store it leaves behind. Run blocks until the game
// has ended, so the trace is complete and the store is free to be opened when the checks start.
// Scripts, traces and the data folder sit under the fixture's temporary folder, and runs within
// one test share the saved state there. Some tests use that on purpose by seeding or damaging the
// store before the first run.
class HeadlessGameTest : public ::testing::Test {
protected:
    // The empty prefix lets the game inherit the environment of the test. A later call overwrites
    // the captured output files, so compare runs through the returned RunResult, not through the
    // files.
    RunResult Run(const std::string& args) { return AppTest::RunGame("", args, temp.path()); }
    // The command line goes through a shell, and the single quotes keep a path with spaces in one
    // argument.
    std::string DataArgs() const { return "--headless --data-dir '" + dataDir().string() + "'"; }
    fs::path dataDir() const { return temp.path() / "data"; }
    // The number in the name keeps scripts of one test apart: script0.txt, then script1.txt. The
    // table of bad inputs writes its scripts before the first of them is run, so one shared name
    // would leave only the last text.
    fs::path Script(const std::string& text) {
        const fs::path path = temp.path() / ("script" + std::to_string(scripts++) + ".txt");
        WriteFile(path, text);
        return path;
    }
    // A line that is not JSON makes parse throw, which fails the test. A trace that does not exist
    // gives an empty vector instead, so callers need a check of their own that something was
    // recorded.
    std::vector<nlohmann::json> TraceLines(const fs::path& path) {
        std::vector<nlohmann::json> lines;
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }

    AppTest::TempDir temp;
    int scripts = 0;
};

// After Play: both treatments finished by hand, the reward collected.
constexpr const char* kServeAfterPlay = R"(sleep 2
raise OnActivityFinish
sleep 1.5
raise OnActivityFinish
wait OnLevelComplete 10
raise OnCollectRewardButtonPress
)";

// The closing wait holds back the quit until the next customer is loaded, so the run covers the
// change from the first customer to the second.
const std::string kOneCustomer = std::string(R"(# serve the first customer by hand
sleep 0.5
raise OnPlayLevelButtonPress
)") + kServeAfterPlay + R"(wait OnGameStarted 10
quit
)";

TEST_F(HeadlessGameTest, ScriptedCustomerRunsTheWholeLevelAndAdvancesTheStoredCustomer) {
    const fs::path trace = temp.path() / "trace.jsonl";
    const RunResult r = Run(DataArgs() + " --seed 7 --script '" + Script(kOneCustomer).string() + "' --trace '" +
                            trace.string() + "'");
    // An assert, since the trace and the store mean little after a failed run; stderr is printed
    // to show why.
    ASSERT_EQ(r.status, 0) << r.err;

    std::vector<std::string> events;
    for (const auto& line : TraceLines(trace)) {
        ASSERT_TRUE(line.contains("frame") && line.contains("time") && line.contains("hub") && line.contains("args"));
        events.push_back(line["event"]);
    }
    // OnActivityStarted stands here twice, once for each of the two treatments, and OnLevelStarted
    // opens and closes the list: the second one belongs to the next customer.
    const std::vector<std::string> lifecycle = {
        "OnGameLaunched", "OnLevelStarted", "OnTotalActivitiesReceivedFromCustomer", "OnGameStarted",
        "OnPlayLevelButtonPress", "OnActivityStarted", "OnActivityStarted", "OnAllActivitiesFinished",
        "OnGameFinish", "OnLevelComplete", "OnCollectRewardButtonPress", "OnLevelStarted"};
    // Matches the list as a subsequence: other events may come in between, but the order has to
    // hold. With next at 11 only an OnLevelStarted after the reward press counts, as the earlier
    // one was used up at index 1.
    size_t next = 0;
    for (const auto& e : events) {
        if (next < lifecycle.size() && e == lifecycle[next]) ++next;
    }
    EXPECT_EQ(next, lifecycle.size()) << "lifecycle out of order; stopped at " << (next < lifecycle.size() ? lifecycle[next] : "");

    std::string error;
    auto store = np::SqlitePreferenceStore::Open((dataDir() / "prefs.sqlite").string(), &error);
    ASSERT_TRUE(store) << error;
    // One customer served on a fresh data folder moves the stored number from 1 to 2.
    EXPECT_EQ(store->GetString("Level"), "{\"currentLevel\":2}");
    EXPECT_EQ(store->GetInt("tips"), 150);
}

// Play raised on the very first line, before the gameplay scene exists in the first frame, and
// two waits for events the next customer's load raises in one update, in that order.
TEST_F(HeadlessGameTest, AScriptStartsOnceTheGameIsUpAndItsWaitsSeeTheFrameTheLineBeforeEnded) {
    // Both waits are for events of the same update. If a wait saw only what is raised after its
    // own line began, the second would miss OnGameStarted and the run would end with the timeout
    // status instead of 0.
    const std::string kScript = std::string("raise OnPlayLevelButtonPress\n") + kServeAfterPlay +
                                "wait OnLevelStarted 10\nwait OnGameStarted 1\nquit\n";
    const fs::path trace = temp.path() / "first-line.jsonl";
    const RunResult r =
        Run(DataArgs() + " --seed 7 --script '" + Script(kScript).string() + "' --trace '" + trace.string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> events;
    for (const auto& line : TraceLines(trace)) events.push_back(line["event"]);
    // Gives the index of the first occurrence, or events.size() when the event is missing.
    const auto at = [&](const std::string& e) { return std::find(events.begin(), events.end(), e) - events.begin(); };
    // Rules out a missing Play first. Its index would be events.size(), and the order check below
    // would then pass for any OnGameStarted found.
    ASSERT_LT(at("OnPlayLevelButtonPress"), static_cast<long>(events.size()));
    EXPECT_LT(at("OnGameStarted"), at("OnPlayLevelButtonPress")) << "Play comes once the first customer is in";
    // One for the first customer and one for the second; the script quits right after that.
    EXPECT_EQ(std::count(events.begin(), events.end(), "OnGameStarted"), 2);

    std::string error;
    auto store = np::SqlitePreferenceStore::Open((dataDir() / "prefs.sqlite").string(), &error);
    ASSERT_TRUE(store) << error;
    EXPECT_EQ(store->GetString("Level"), "{\"currentLevel\":2}");
}

TEST_F(HeadlessGameTest, AutoplayServesThreeCustomersEndToEndAndStoresTheFourth) {
    const fs::path trace = temp.path() / "autoplay.jsonl";
    const RunResult r = Run(DataArgs() + " --seed 3 --autoplay 3 --trace '" + trace.string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("autoplay: served 3 of 3 customers"), std::string::npos) << r.out;

    // Each customer: play pressed by the player, both treatments started and finished from the
    // nails themselves (no hub event raised by hand), the visit completed and the reward taken.
    int levels = 0, plays = 0, collects = 0, finishes = 0;
    std::vector<std::string> activities;
    for (const auto& line : TraceLines(trace)) {
        const std::string e = line["event"];
        // Each comparison adds 0 or 1, so these are plain counters.
        levels += e == "OnLevelComplete";
        plays += e == "OnPlayLevelButtonPress";
        collects += e == "OnCollectRewardButtonPress";
        finishes += e == "OnActivityFinish" || e == "OnActivityFinishButWait";
        // Only entries of the ui hub are taken, so the same event logged for another hub cannot
        // list a treatment twice. The first argument is the treatment's name.
        if (e == "OnActivityStarted" && line["hub"] == "ui") activities.push_back(line["args"][0]);
    }
    EXPECT_EQ(levels, 3);
    EXPECT_EQ(plays, 3);
    EXPECT_EQ(collects, 3);
    // Three customers with two treatments each give at least six finishes. It is a lower bound
    // because two event names are counted together.
    EXPECT_GE(finishes, 6);
    EXPECT_EQ(activities, (std::vector<std::string>{"NailPolishRemover", "NailPolish", "NailPolishRemover", "NailPolish",
                                                    "NailPolishRemover", "NailPolish"}));

    std::string error;
    auto store = np::SqlitePreferenceStore::Open((dataDir() / "prefs.sqlite").string(), &error);
    ASSERT_TRUE(store) << error;
    // The number starts at 1 and grows by one for each customer served, so after three it names
    // the fourth.
    EXPECT_EQ(store->GetString("Level"), "{\"currentLevel\":4}");
}

TEST_F(HeadlessGameTest, AutoplayPicksAColourWhenTheBottleWaitsForOne) {
    // With the colour panel in its "once" mode the polish bottle comes only after a colour is
    // chosen: the player has to read the palette and press an open colour.
    const fs::path trace = temp.path() / "once.jsonl";
    const RunResult r = Run(DataArgs() + " --seed 3 --autoplay 1 --ab ab_color_panel_always_visible=0 --trace '" +
                            trace.string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    bool colourChosen = false, polishFinished = false;
    int levels = 0;
    for (const auto& line : TraceLines(trace)) {
        const std::string e = line["event"];
        if (e == "OnPaintColorChanged") colourChosen = true;
        // Copies the flag as it stands at this moment. A polish completed before any colour event
        // leaves polishFinished false, even if a colour is chosen later.
        if (e == "OnActivityCompleted" && line["args"][0] == "NailPolish") polishFinished = colourChosen;
        levels += e == "OnLevelComplete";
    }
    // Checked apart from the order, so a failure tells whether no colour was chosen at all or the
    // polish ended too early.
    EXPECT_TRUE(colourChosen);
    EXPECT_TRUE(polishFinished) << "the polish ends after the colour was chosen";
    EXPECT_EQ(levels, 1);
}

TEST_F(HeadlessGameTest, SeededRunsProduceTheSameTrace) {
    const fs::path a = temp.path() / "a.jsonl";
    const fs::path b = temp.path() / "b.jsonl";
    const fs::path script = Script(kOneCustomer);
    ASSERT_EQ(Run(DataArgs() + " --seed 11 --script '" + script.string() + "' --trace '" + a.string() + "'").status, 0);
    // The first run stored customer 2. Without this the second run would start from that save and
    // its trace would differ even with the same seed.
    fs::remove_all(dataDir());
    ASSERT_EQ(Run(DataArgs() + " --seed 11 --script '" + script.string() + "' --trace '" + b.string() + "'").status, 0);
    // Compares the raw bytes, so the frame and time of each event have to agree too, not just the
    // names and their order.
    EXPECT_EQ(ReadFile(a), ReadFile(b));
}

TEST_F(HeadlessGameTest, BadInputGetsOneLineAndItsExitStatus) {
    // `says` is a piece of text that must occur somewhere in stderr, not the whole message.
    struct Case {
        std::string name;
        std::string args;
        int status;
        std::string says;
    };
    // Status 2 stands for a refused command line or script, 5 for a wait that ran out. The ":2:"
    // in some rows is the script's line number. OnCustomerSatDwon is misspelt on purpose so that
    // no hub knows it, while OnCustomerSatDown is a real event that does not come within half a
    // second.
    const std::vector<Case> cases = {
        {"unknown option", "--headless --bogus", 2, "--bogus"},
        {"not a number", "--headless --frames abc", 2, "--frames"},
        {"malformed script", "--headless --script '" + Script("sleep 1\nmove 2 0.5\n").string() + "'", 2, ":2:"},
        {"unknown event", DataArgs() + " --script '" + Script("raise NoSuchEvent\n").string() + "'", 2, "NoSuchEvent"},
        {"wait times out", DataArgs() + " --script '" + Script("wait OnCustomerSatDown 0.5\n").string() + "'", 5,
         "timed out"},
        {"autoplay and a script", "--headless --autoplay 3 --script '" + Script("sleep 1\n").string() + "'", 2,
         "--autoplay and --script"},
        {"bad ab value", DataArgs() + " --frames 1 --ab ab_gift_box=many", 2, "ab_gift_box"},
        // Refused before the script's first line runs, not found out by a timeout.
        {"wait for an event no hub has",
         DataArgs() + " --script '" + Script("sleep 0.1\nwait OnCustomerSatDwon 20\n").string() + "'", 2,
         ":2: wait OnCustomerSatDwon: no hub event named"},
        {"raise an event that takes arguments",
         DataArgs() + " --script '" + Script("raise OnLevelStarted\n").string() + "'", 2, "takes arguments"},
        {"sleep far beyond a day", "--headless --script '" + Script("sleep 1e308\n").string() + "'", 2, ":1: sleep"},
        {"wait far beyond a day", "--headless --script '" + Script("wait OnCustomerSatDown 1e12\n").string() + "'", 2,
         ":1: wait"},
    };
    // The checks are expectations, not asserts, so one bad row does not hide the rest; the trace
    // scope puts the row's name into each failure.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RunResult r = Run(c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        // Lines counts newline characters, so a message without its final newline counts as 0 and
        // fails here.
        EXPECT_EQ(Lines(r.err), 1) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
}

TEST_F(HeadlessGameTest, AnOlderVersionsSaveIsResetOnceAndTheNextStartPlays) {
    {
        // The enclosing block closes this store before the game is started, which needs the data
        // folder for itself.
        std::string error;
        auto store = np::SqlitePreferenceStore::Open((dataDir() / "prefs.sqlite").string(), &error);
        ASSERT_TRUE(store) << error;
        store->SetString("Level", "{\"currentLevel\":9}");
        store->SetString("app_version", "1.0.7");
        // An extra key with no place in a fresh save; the reset has to remove it.
        store->SetInt("coins", 500);
    }
    const fs::path trace = temp.path() / "reset.jsonl";
    const RunResult reset = Run(DataArgs() + " --frames 30 --trace '" + trace.string() + "'");
    // A reset has its own exit status, distinct from the 0 of a run that played.
    EXPECT_EQ(reset.status, 7);
    EXPECT_EQ(Lines(reset.err), 1) << reset.err;
    EXPECT_NE(reset.err.find(dataDir().string()), std::string::npos) << reset.err;
    EXPECT_NE(reset.err.find("1.0.7"), std::string::npos) << reset.err;
    // A trace that was not written reads as an empty string, which satisfies this as well.
    EXPECT_EQ(ReadFile(trace).find("OnGameLaunched"), std::string::npos) << "the gameplay scene is not loaded";
    {
        std::string error;
        auto store = np::SqlitePreferenceStore::Open((dataDir() / "prefs.sqlite").string(), &error);
        ASSERT_TRUE(store) << error;
        // The exact list shows that coins is gone and that only the level and a version stamp were
        // written.
        EXPECT_EQ(store->Keys(), (std::vector<std::string>{"Level", "app_version"}));
        EXPECT_EQ(store->GetString("Level"), "{\"currentLevel\":1}");
    }
    // Same folder and no repair in between: the stamp left by the reset must now be accepted, or
    // the game would reset on every start.
    const RunResult next = Run(DataArgs() + " --frames 30 --trace '" + trace.string() + "'");
    EXPECT_EQ(next.status, 0) << next.err;
    EXPECT_NE(ReadFile(trace).find("OnGameLaunched"), std::string::npos);
}

TEST_F(HeadlessGameTest, ASaveFromBeforeTheVersionStampIsKeptAndStamped) {
    {
        std::string error;
        auto store = np::SqlitePreferenceStore::Open((dataDir() / "prefs.sqlite").string(), &error);
        ASSERT_TRUE(store) << error;
        // No app_version is set in this block, and that is the case under test: a missing stamp
        // keeps the save, whereas 1.0.7 in the test above resets it.
        store->SetString("Level", "{\"currentLevel\":4}");
        store->SetInt("coins", 500);
        store->SetInt("tips", 450);
        store->SetString("Stiletto", "{\"Identifier\":\"Stiletto\",\"isUnlocked\":true}");
    }
    const fs::path trace = temp.path() / "kept.jsonl";
    const RunResult r = Run(DataArgs() + " --frames 30 --trace '" + trace.string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(ReadFile(trace).find("OnGameLaunched"), std::string::npos) << "played on";
    std::string error;
    auto store = np::SqlitePreferenceStore::Open((dataDir() / "prefs.sqlite").string(), &error);
    ASSERT_TRUE(store) << error;
    EXPECT_EQ(store->GetString("app_version"), "1.0.8");
    // With neither a script nor autoplay nobody presses Play in these 30 frames, so the number has
    // to stay at 4.
    EXPECT_EQ(store->GetString("Level"), "{\"currentLevel\":4}");
    EXPECT_EQ(store->GetInt("coins"), 500);
    EXPECT_EQ(store->GetInt("tips"), 450);
}

TEST_F(HeadlessGameTest, MalformedContentStopsBeforeTheStoreIsTouched) {
    const fs::path content = temp.path() / "content";
    // Works on a full copy, so that breaking one file leaves the source content alone and the
    // other files valid.
    fs::copy(NP_SOURCE_CONTENT_DIR, content, fs::copy_options::recursive);
    // The array and the object are left open, which makes the text invalid JSON.
    WriteFile(content / "tools.json", "{ \"tools\": [ ");
    const RunResult r = Run(DataArgs() + " --frames 5 --content '" + content.string() + "'");
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(Lines(r.err), 1) << r.err;
    EXPECT_NE(r.err.find("tools.json"), std::string::npos) << r.err;
    // No store file at all shows that the content is checked before the store is created.
    EXPECT_FALSE(fs::exists(dataDir() / "prefs.sqlite"));
}

TEST_F(HeadlessGameTest, DamagedStoreIsReportedAndMovedAsideNotOverwritten) {
    // WriteFile does not create folders, and the game has not run yet to make this one.
    fs::create_directories(dataDir());
    const std::string garbage = "this is not a database, but it is somebody's progress";
    WriteFile(dataDir() / "prefs.sqlite", garbage);
    const RunResult r = Run(DataArgs() + " --frames 5");
    EXPECT_EQ(r.status, 4);
    EXPECT_EQ(Lines(r.err), 1) << r.err;
    EXPECT_NE(r.err.find("prefs.sqlite"), std::string::npos) << r.err;
    int moved = 0;
    for (const auto& entry : fs::directory_iterator(dataDir())) {
        // Position 0 means the name starts with this text; whatever follows the dash is left open.
        if (entry.path().filename().string().find("prefs.sqlite.damaged-") == 0) {
            ++moved;
            EXPECT_EQ(ReadFile(entry.path()), garbage);
        }
    }
    // Exactly one file was set aside, and the loop has compared its bytes with the original text.
    EXPECT_EQ(moved, 1);
}

TEST_F(HeadlessGameTest, UnusableDataFolderIsReported) {
    // A folder cannot be made beneath a regular file, whoever runs the test, which would not hold
    // for a folder that is merely write-protected.
    const fs::path blocker = temp.path() / "file";
    WriteFile(blocker, "x");
    const RunResult r = Run("--headless --frames 5 --data-dir '" + (blocker / "sub").string() + "'");
    EXPECT_EQ(r.status, 4);
    EXPECT_EQ(Lines(r.err), 1) << r.err;
}

TEST_F(HeadlessGameTest, HelpListsTheOptions) {
    // Asked for alone, without a data folder; the text is expected on stdout with status 0.
    const RunResult r = Run("--help");
    EXPECT_EQ(r.status, 0);
    for (const char* option : {"--headless", "--data-dir", "--script", "--trace", "--seed", "--frames"}) {
        EXPECT_NE(r.out.find(option), std::string::npos) << option;
    }
}

}  // namespace
