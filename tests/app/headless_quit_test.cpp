// A running game meets the desktop: quit signals, a second copy on the same data folder, and
// a store that another program takes away in the middle of a run.
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/store/sqlite_preference_store.h"
#include "game_process.h"
#include "running_game.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;

using AppTest::Lines;
using AppTest::RunningGame;

// Disturbs a game from outside and checks that it ends with a defined status, one line on stderr
// and an intact store. Tests that need a live game start it with LongRun and poll its trace
// through Playing; only then do they send a signal, start a second copy or take the database lock.
// Store is opened after the game has ended, to see what was saved. The last test needs no live
// game and locks the store before an ordinary short run.
class HeadlessQuitTest : public ::testing::Test {
protected:
    fs::path dataDir() const { return temp.path() / "data"; }
    fs::path trace() const { return temp.path() / "trace.jsonl"; }
    // Each argument is its own element, so the paths carry no shell quotes, unlike the strings
    // given to RunGame. The huge frame count keeps the run from ending by itself before the test
    // has done its part.
    std::vector<std::string> LongRun(std::vector<std::string> extra = {}) const {
        std::vector<std::string> args = {"--headless", "--data-dir", dataDir().string(), "--seed", "5",
                                         "--trace", trace().string(), "--frames", "100000000"};
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }
    // The first customer is loaded: the game has opened its store and plays frame after frame.
    bool Playing() const { return AppTest::ReadFile(trace()).find("\"OnGameStarted\"") != std::string::npos; }

    // Uses EXPECT because the fatal ASSERT macros work only in functions returning void. It can
    // therefore return null, and callers must check before using the result.
    std::unique_ptr<np::SqlitePreferenceStore> Store() const {
        std::string error;
        auto store = np::SqlitePreferenceStore::Open((dataDir() / "prefs.sqlite").string(), &error);
        EXPECT_NE(store, nullptr) << error;
        return store;
    }

    // A fixture member outlives the locals of a test body, so the folder is still there when a
    // RunningGame is destroyed.
    AppTest::TempDir temp;
};

// The parameter is the signal number, so the one test body below runs once for each signal.
class QuitSignalTest : public HeadlessQuitTest, public ::testing::WithParamInterface<int> {};

TEST_P(QuitSignalTest, EndsTheRunCleanlyWithTheShellsStatus) {
    const int signal = GetParam();
    RunningGame game(LongRun(), temp.path());
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(game.WaitUntil([&] { return Playing(); })) << game.err();
    // Sent only after the first customer is in, so the signal meets a game with its store open and
    // not one still starting.
    game.Signal(signal);
    const int raw = game.Wait();
    ASSERT_TRUE(WIFEXITED(raw)) << "ended by the signal itself, not by the game (" << raw << "): " << game.err();
    // The shell's convention for a run ended by a signal: 128 + 15 = 143 for SIGTERM, 128 + 2 =
    // 130 for SIGINT.
    EXPECT_EQ(WEXITSTATUS(raw), 128 + signal) << game.err();
    EXPECT_EQ(Lines(game.err()), 1) << game.err();
    EXPECT_NE(game.err().find(signal == SIGINT ? "SIGINT" : "SIGTERM"), std::string::npos) << game.err();

    // The trace is whole: every line is one JSON object, the last one too.
    const std::string text = AppTest::ReadFile(trace());
    // Calling back() on an empty string is undefined, so this has to stop the test.
    ASSERT_FALSE(text.empty());
    // getline also returns a last line that lacks its newline, so the loop below would not notice
    // that it is missing.
    EXPECT_EQ(text.back(), '\n');
    std::ifstream in(trace());
    int lines = 0;
    for (std::string line; std::getline(in, line); ++lines) {
        // accept returns false where parse would throw, so each broken line is reported with its
        // number.
        EXPECT_TRUE(nlohmann::json::accept(line)) << "line " << lines + 1 << ": " << line;
    }
    // Shows that the loop really had lines to check.
    EXPECT_GT(lines, 3);

    auto store = Store();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->QuickCheck(), "ok");
    EXPECT_EQ(store->GetString("Level"), "{\"currentLevel\":1}");
    EXPECT_EQ(store->GetString("app_version"), "1.0.8");
    // A log that is absent or empty passes. The exists test comes first because file_size throws
    // for a missing file.
    EXPECT_FALSE(fs::exists(dataDir() / "prefs.sqlite-wal") && fs::file_size(dataDir() / "prefs.sqlite-wal") > 0)
        << "the store was closed, which folds its log back into the file";
}

// Names the cases after their signals instead of by index.
INSTANTIATE_TEST_SUITE_P(Signals, QuitSignalTest, ::testing::Values(SIGTERM, SIGINT),
                         [](const ::testing::TestParamInfo<int>& s) { return std::string(s.param == SIGINT ? "SIGINT" : "SIGTERM"); });

TEST_F(HeadlessQuitTest, ASecondGameOnTheSameDataFolderIsRefusedAtStart) {
    RunningGame first(LongRun(), temp.path());
    // The second copy must find the folder already in use; started earlier, it might win the
    // folder itself.
    ASSERT_TRUE(first.WaitUntil([&] { return Playing(); })) << first.err();

    const AppTest::RunResult second =
        AppTest::RunGame("", "--headless --frames 5 --data-dir '" + dataDir().string() + "'", temp.path());
    EXPECT_EQ(second.status, 4);
    EXPECT_EQ(Lines(second.err), 1) << second.err;
    EXPECT_NE(second.err.find(dataDir().string()), std::string::npos) << "the line names the folder: " << second.err;
    EXPECT_NE(second.err.find("another copy"), std::string::npos) << second.err;

    // The first game is ended only now, so its status also shows that it survived the refused
    // start.
    first.Signal(SIGTERM);
    const int raw = first.Wait();
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 128 + SIGTERM) << "the first game played on undisturbed: " << first.err();

    // Once the first has gone, the folder is free again.
    const AppTest::RunResult third =
        AppTest::RunGame("", "--headless --frames 5 --data-dir '" + dataDir().string() + "'", temp.path());
    // Status 0 after five frames: neither the refused copy nor the ended one left the folder
    // locked.
    EXPECT_EQ(third.status, 0) << third.err;
}

TEST_F(HeadlessQuitTest, AStoreTakenAwayMidRunStopsTheGameAtItsNextWriteAndKeepsTheSave) {
    // The script skips the customer three game seconds after she is loaded, which stores the
    // next customer's number; by then another program holds the store's write lock.
    const fs::path script = temp.path() / "skip.txt";
    // The temporary stream is closed at the end of this statement, so the script is complete on
    // disk before the game starts.
    std::ofstream(script) << "wait OnGameStarted 30\nsleep 3\nraise OnSkipVipCustomerButtonPress\nsleep 2\nquit\n";
    RunningGame game(LongRun({"--script", script.string()}), temp.path());
    ASSERT_TRUE(game.WaitUntil([&] { return Playing(); })) << game.err();
    game.Signal(SIGSTOP);  // hold it still while the lock is taken

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dataDir() / "prefs.sqlite").string().c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    // IMMEDIATE takes the write lock at once. A plain BEGIN would take none until its first write,
    // and the game could still store its number.
    ASSERT_EQ(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, &message), SQLITE_OK) << message;
    game.Signal(SIGCONT);
    // The lock is held until the game has ended, so trying the write again cannot help it.
    const int raw = game.Wait();
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);

    ASSERT_TRUE(WIFEXITED(raw)) << raw;
    EXPECT_EQ(WEXITSTATUS(raw), 4) << game.err();
    EXPECT_EQ(Lines(game.err()), 1) << game.err();
    EXPECT_NE(game.err().find("could not write \"Level\""), std::string::npos) << game.err();
    EXPECT_NE(game.err().find((dataDir() / "prefs.sqlite").string()), std::string::npos) << game.err();

    auto store = Store();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->QuickCheck(), "ok");
    // The skip would have stored 2, so a 1 here means the refused write left nothing behind.
    EXPECT_EQ(store->GetString("Level"), "{\"currentLevel\":1}") << "the save is as it was before the failed write";
}

TEST_F(HeadlessQuitTest, AStoreLockedByAnotherProgramAtStartIsOneLineAndExitFour) {
    // A short normal run creates the database and its prefs table, which the INSERT below needs.
    ASSERT_EQ(AppTest::RunGame("", "--headless --frames 2 --data-dir '" + dataDir().string() + "'", temp.path()).status, 0);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dataDir() / "prefs.sqlite").string().c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    // In write-ahead log mode BEGIN EXCLUSIVE alone still admits readers; the exclusive locking
    // mode shuts them out too. The INSERT makes it a real write transaction, and the rollback
    // keeps its row out of the save.
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; INSERT INTO prefs VALUES('x','int',1)",
                           nullptr, nullptr, &message),
              SQLITE_OK)
        << message;
    const AppTest::RunResult r = AppTest::RunGame("", "--headless --frames 5 --data-dir '" + dataDir().string() + "'", temp.path());
    // Released only after the game has returned, so the store was locked for the whole of its run.
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    EXPECT_EQ(r.status, 4);
    EXPECT_EQ(Lines(r.err), 1) << r.err;
    EXPECT_NE(r.err.find("prefs.sqlite"), std::string::npos) << r.err;
}

}  // namespace
