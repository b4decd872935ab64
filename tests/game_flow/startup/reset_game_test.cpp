// The version reset at start: which saved games are kept, which are wiped, and that a wipe is
// all or nothing even when the process dies or a write fails in the middle of it.
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game_flow/startup/reset_game.h"
#include "platform/engine.h"
#include "platform/scene/game_object.h"
#include "platform/store/memory_preference_store.h"
#include "platform/store/sqlite_preference_store.h"
#include "platform/store/temp_folder.h"

namespace {

using GameLoop::ResetGame;
using Outcome = ResetGame::Outcome;

// Runs the start-up reset on stores in many states and checks what it keeps. StartUp runs the
// reset inside its constructor, so a test has to fill the store first and can read the outcome
// straight after. The table of cases covers the decision to keep or wipe. The remaining tests
// cover the wipe itself on a real SQLite file: one kills a forked child at a chosen point, the
// other makes a write fail, and both reopen the file to see which save is there. shouldContinue is
// static and outlives a test, so it has to be put back.
const std::vector<std::string> kItemRecords = {"Gloss_Red", "Stiletto"};

// A store as a test lays it out: each entry one key of one kind.
struct Stored {
    std::string key;
    np::PreferenceStore::Kind kind;
    std::string text;
    // Holds Float values too, cut to whole numbers: 150.0f comes back from Fill as 150.0f, but
    // 1.5f would come back as 1.0f.
    int number = 0;
};
Stored Int(std::string key, int value) { return {std::move(key), np::PreferenceStore::Kind::Int, "", value}; }
Stored Float(std::string key, float value) {
    return {std::move(key), np::PreferenceStore::Kind::Float, "", static_cast<int>(value)};
}
Stored Text(std::string key, std::string value) { return {std::move(key), np::PreferenceStore::Kind::Text, std::move(value)}; }

void Fill(np::PreferenceStore& prefs, const std::vector<Stored>& entries) {
    for (const Stored& e : entries) {
        switch (e.kind) {
            case np::PreferenceStore::Kind::Int: prefs.SetInt(e.key, e.number); break;
            case np::PreferenceStore::Kind::Float: prefs.SetFloat(e.key, static_cast<float>(e.number)); break;
            case np::PreferenceStore::Kind::Text: prefs.SetString(e.key, e.text); break;
        }
    }
}

// The start-up object as the game builds it: filled in while inactive, woken to run the reset.
struct StartUp {
    // The holder is inactive while the component is added, so the reset doesn't run until its
    // pointers and keys are set; the last call wakes it. An earlier wipe may have left
    // shouldContinue false, so it starts from true.
    explicit StartUp(np::Engine& engine) {
        np::GameObject& holder = engine.CreateObject("ResetGame");
        holder.SetActive(false);
        screen = &engine.CreateObject("GameResetUi");
        screen->SetActive(false);
        reset = holder.AddComponent<ResetGame>();
        reset->globalSetting = &progress;
        reset->gameResetUi = screen;
        reset->itemRecordKeys = kItemRecords;
        ResetGame::shouldContinue = true;
        holder.SetActive(true);
    }
    GameLoop::GameGlobalSetting progress;
    np::GameObject* screen = nullptr;
    ResetGame* reset = nullptr;
};

struct ResetCase {
    const char* name;
    std::vector<Stored> before;
    Outcome outcome;
};

// Holds progress, counters, a setting, an indexed offer key, a date and item records, but no
// app_version. Cases add the stamp or spoil one key through With. Gloss_Red and Stiletto belong to
// the layout because kItemRecords names them.
const std::vector<Stored> kTodaysSave = {
    Text("Level", "{\"currentLevel\":12}"),
    Int("coins", 340),
    Int("tips", 150),
    Int("LastSale", 14),
    Int("music_sound", 0),
    Int("current_upgradable_items", 2),
    Int("current_upgradable_items_0", 5),
    Text("DateInitialized", "2026-12-01"),
    Text("Gloss_Red", "{\"colorId\":2,\"isUnlocked\":true}"),
    Text("Stiletto", "{\"Identifier\":\"Stiletto\",\"isUnlocked\":true}"),
};

// Replaces an entry instead of adding a second one, so a case can change a key's kind: Text coins
// takes the place of Int coins. The list comes in by value, which leaves kTodaysSave as it was.
// The loop has to stop after erase, since the iterator is no longer valid.
std::vector<Stored> With(std::vector<Stored> entries, Stored extra) {
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it->key == extra.key) {
            entries.erase(it);
            break;
        }
    }
    entries.push_back(std::move(extra));
    return entries;
}

class ResetGameTest : public ::testing::TestWithParam<ResetCase> {
protected:
    void TearDown() override { ResetGame::shouldContinue = true; }
};

TEST_P(ResetGameTest, KeepsTodaysLayoutAndWipesAnyOther) {
    const ResetCase& c = GetParam();
    np::Engine engine;
    Fill(engine.prefs(), c.before);
    std::vector<std::string> keysBefore = engine.prefs().Keys();
    StartUp start(engine);
    np::PreferenceStore& prefs = engine.prefs();

    EXPECT_EQ(start.reset->outcome(), c.outcome);
    EXPECT_EQ(prefs.GetString("app_version"), "1.0.8") << "every start leaves the store stamped";
    if (c.outcome == Outcome::Wiped) {
        EXPECT_FALSE(ResetGame::shouldContinue);
        EXPECT_TRUE(start.screen->activeSelf());
        EXPECT_EQ(prefs.Keys(), (std::vector<std::string>{"Level", "app_version"}));
        EXPECT_EQ(prefs.GetString("Level"), "{\"currentLevel\":1}");
        EXPECT_EQ(start.progress.gameGlobalSetting.CurrentLevel(), 1);
        EXPECT_FALSE(start.reset->resetReason().empty());
    } else {
        EXPECT_TRUE(ResetGame::shouldContinue);
        EXPECT_FALSE(start.screen->activeSelf());
        // A store that already carried the stamp now lists it twice. unique drops only neighbours,
        // so the sort has to come first; it also gives the order that Keys uses.
        keysBefore.push_back("app_version");
        std::sort(keysBefore.begin(), keysBefore.end());
        keysBefore.erase(std::unique(keysBefore.begin(), keysBefore.end()), keysBefore.end());
        EXPECT_EQ(prefs.Keys(), keysBefore) << "nothing of the player's is lost";
        for (const Stored& e : c.before) {
            if (e.kind == np::PreferenceStore::Kind::Text && e.key != "app_version") {
                EXPECT_EQ(prefs.GetString(e.key), e.text);
            }
            if (e.kind == np::PreferenceStore::Kind::Int) {
                // Reading with -1 as the default tells a lost key from one that holds 0, as
                // music_sound does.
                EXPECT_EQ(prefs.GetInt(e.key, -1), e.number);
            }
        }
    }
}

// An exact 1.0.8 stamp settles the matter, so a strange key like someday is kept. Without a stamp,
// a store with no Level record is simply stamped; one that has it must match today's layout in key
// names, kinds and content, or it is wiped. A stamp with other text or of another kind wipes too.
INSTANTIATE_TEST_SUITE_P(
    SavedGames, ResetGameTest,
    ::testing::Values(
        ResetCase{"FirstStart", {}, Outcome::Stamped},
        ResetCase{"NoProgressYetKeepsItsSettings", {Int("music_sound", 0), Int("coins", 3)}, Outcome::Stamped},
        ResetCase{"StampedWithThisVersion", With(kTodaysSave, Text("app_version", "1.0.8")), Outcome::Current},
        ResetCase{"StampedWithThisVersionKeepsEvenStrangeKeys",
                  With(With(kTodaysSave, Text("app_version", "1.0.8")), Int("someday", 1)), Outcome::Current},
        ResetCase{"BeforeTheStampWithTodaysLayout", kTodaysSave, Outcome::Stamped},
        ResetCase{"BeforeTheStampOnlyProgress", {Text("Level", "{\"currentLevel\":3}")}, Outcome::Stamped},
        ResetCase{"OlderVersion", With(kTodaysSave, Text("app_version", "1.0.7")), Outcome::Wiped},
        ResetCase{"EmptyVersionText", With(kTodaysSave, Text("app_version", "")), Outcome::Wiped},
        ResetCase{"VersionOfAnotherKind", With(kTodaysSave, Int("app_version", 108)), Outcome::Wiped},
        ResetCase{"BeforeTheStampWithAKeyTheGameDoesNotStore", With(kTodaysSave, Int("combo_meter", 4)), Outcome::Wiped},
        ResetCase{"BeforeTheStampWithCoinsAsText", With(kTodaysSave, Text("coins", "340")), Outcome::Wiped},
        ResetCase{"BeforeTheStampWithAFloatCounter", With(kTodaysSave, Float("tips", 150.0f)), Outcome::Wiped},
        ResetCase{"BeforeTheStampWithProgressThatDoesNotRead", With(kTodaysSave, Text("Level", "level twelve")),
                  Outcome::Wiped},
        ResetCase{"BeforeTheStampWithProgressOfAnotherShape",
                  With(kTodaysSave, Text("Level", "{\"currentLevel\":\"12\"}")), Outcome::Wiped},
        ResetCase{"BeforeTheStampWithAnItemRecordThatIsNoRecord", With(kTodaysSave, Text("Gloss_Red", "unlocked")),
                  Outcome::Wiped},
        ResetCase{"BeforeTheStampWithAnOfferKeyOfNoPosition", With(kTodaysSave, Int("current_upgradable_items_x", 1)),
                  Outcome::Wiped}),
    [](const ::testing::TestParamInfo<ResetCase>& saved) { return std::string(saved.param.name); });

// --- A wipe is all or nothing ----------------------------------------------------------------

// An older version's save of many keys, written as one transaction so it is whole itself.
void WriteOlderSave(np::PreferenceStore& prefs) {
    prefs.WriteTogether([&] {
        prefs.SetString("Level", "{\"currentLevel\":57}");
        prefs.SetString("app_version", "1.0.7");
        for (int i = 0; i < 300; ++i) prefs.SetInt("old_counter_" + std::to_string(i), i);
    });
}

void ExpectOlderSaveWhole(np::PreferenceStore& prefs) {
    EXPECT_EQ(prefs.GetString("app_version"), "1.0.7");
    EXPECT_EQ(prefs.GetString("Level"), "{\"currentLevel\":57}");
    // 300 counters plus Level and app_version make 302. A failed ASSERT leaves only this helper,
    // so the calling test goes on.
    ASSERT_EQ(prefs.Keys().size(), 302u);
    for (int i = 0; i < 300; ++i) ASSERT_EQ(prefs.GetInt("old_counter_" + std::to_string(i), -1), i);
}

void ExpectWiped(np::PreferenceStore& prefs) {
    EXPECT_EQ(prefs.Keys(), (std::vector<std::string>{"Level", "app_version"}));
    EXPECT_EQ(prefs.GetString("Level"), "{\"currentLevel\":1}");
    EXPECT_EQ(prefs.GetString("app_version"), "1.0.8");
}

// The SQLite store with a hook on every text write: how the test stops the game in the middle
// of the wipe, right where the fresh progress record is written after every key was deleted.
class HookedStore final : public np::PreferenceStore {
public:
    HookedStore(std::unique_ptr<np::SqlitePreferenceStore> inner, std::function<void(const std::string&)> onText)
        : inner_(std::move(inner)), onText_(std::move(onText)) {}
    int GetInt(const std::string& k, int d) override { return inner_->GetInt(k, d); }
    float GetFloat(const std::string& k, float d) override { return inner_->GetFloat(k, d); }
    std::string GetString(const std::string& k, std::string d) override { return inner_->GetString(k, std::move(d)); }
    void SetInt(const std::string& k, int v) override { inner_->SetInt(k, v); }
    void SetFloat(const std::string& k, float v) override { inner_->SetFloat(k, v); }
    void SetString(const std::string& k, const std::string& v) override {
        // The write goes in before the hook runs, so a hook that does not return stops the game
        // with the record written and the transaction still open.
        inner_->SetString(k, v);
        onText_(k);
    }
    bool HasKey(const std::string& k) override { return inner_->HasKey(k); }
    void DeleteKey(const std::string& k) override { inner_->DeleteKey(k); }
    void DeleteAll() override { inner_->DeleteAll(); }
    void Save() override { inner_->Save(); }
    std::vector<std::string> Keys() override { return inner_->Keys(); }
    std::optional<Kind> KindOf(const std::string& k) override { return inner_->KindOf(k); }
    bool WriteTogether(const std::function<void()>& w) override { return inner_->WriteTogether(w); }
    const std::string& failure() const override { return inner_->failure(); }

private:
    std::unique_ptr<np::SqlitePreferenceStore> inner_;
    std::function<void(const std::string&)> onText_;
};

std::unique_ptr<np::SqlitePreferenceStore> OpenStore(const std::string& path) {
    std::string error;
    auto store = np::SqlitePreferenceStore::Open(path, &error);
    EXPECT_NE(store, nullptr) << error;
    return store;
}

// MidWipe stops before the commit, so the old save must come back; AfterWipe stops once the reset
// has returned, so the wipe must have lasted.
enum class KillAt { MidWipe, AfterWipe };

// Child: opens the older save and runs the start-up reset, telling the parent (one byte)
// when it reaches the chosen point, then waits there to be killed.
[[noreturn]] void ResetUntilKilled(const std::string& path, int ackFd, KillAt at) {
    auto sqlite = np::SqlitePreferenceStore::Open(path, nullptr);
    // The codes tell where the child gave up: 3 for a store that did not open, 4 for a failed pipe
    // write, 5 for a reset that ended without reaching the chosen point. _exit skips the exit
    // handlers copied from the parent test process.
    if (!sqlite) _exit(3);
    auto signalParent = [ackFd] {
        const char byte = 1;
        if (write(ackFd, &byte, 1) != 1) _exit(4);
        for (;;) pause();
    };
    np::Engine engine;
    // The hook keeps references to at and signalParent, which works because this function doesn't
    // return. The store has to be in place before StartUp, or the reset would run on another one.
    engine.SetPreferenceStore(std::make_unique<HookedStore>(std::move(sqlite), [&](const std::string& key) {
        // The wipe writes the first customer's record after deleting every key.
        if (at == KillAt::MidWipe && key == "Level") signalParent();
    }));
    StartUp start(engine);
    if (at == KillAt::AfterWipe && start.reset->outcome() == Outcome::Wiped) signalParent();
    _exit(5);
}

class WipeKilledTest : public ::testing::TestWithParam<KillAt> {};

TEST_P(WipeKilledTest, SigkillLeavesTheOldSaveOrTheWipedOneNeverAMix) {
    np::test::TempFolder folder;
    const std::string path = folder.File("prefs.sqlite");
    // The temporary store closes at the end of this statement, before the fork: a SQLite
    // connection must not be carried into a child process.
    WriteOlderSave(*OpenStore(path));

    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        ResetUntilKilled(path, fds[1], GetParam());
    }
    // With the parent's write end left open, read would wait for ever if the child exited without
    // sending its byte. Closed, read gives 0 at the child's exit, and the assert on got reports
    // it.
    close(fds[1]);
    char byte = 0;
    const ssize_t got = read(fds[0], &byte, 1);
    // Killing comes before the assert on got, so a failed check can't leave a child behind in its
    // pause loop.
    kill(child, SIGKILL);
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_EQ(got, 1) << "the child never reached the point to be killed at (status " << status << ")";
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    // Opening the file after the kill lets SQLite discard a transaction that never committed.
    auto store = OpenStore(path);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->QuickCheck(), "ok");
    if (GetParam() == KillAt::MidWipe) {
        ExpectOlderSaveWhole(*store);
    } else {
        ExpectWiped(*store);
    }
}

INSTANTIATE_TEST_SUITE_P(KilledDuringStartUp, WipeKilledTest, ::testing::Values(KillAt::MidWipe, KillAt::AfterWipe),
                         [](const ::testing::TestParamInfo<KillAt>& when) {
                             return std::string(when.param == KillAt::MidWipe ? "MidWipe" : "AfterWipe");
                         });

TEST(ResetGameWipe, AWriteThatFailsHalfWayLeavesTheOldSaveWholeAndSaysSo) {
    np::test::TempFolder folder;
    const std::string path = folder.File("prefs.sqlite");
    WriteOlderSave(*OpenStore(path));
    {
        // The file refuses the fresh progress record, as a full disk or a foreign lock would
        // refuse some write after the deletions went through.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        char* message = nullptr;
        // The trigger is saved in the file, so it still acts when the store opens it later. It
        // fires on inserts alone, which lets the deletions through, and RAISE(ABORT) fails the
        // Level insert with the given text.
        ASSERT_EQ(sqlite3_exec(db,
                               "CREATE TRIGGER refuse_progress BEFORE INSERT ON prefs WHEN NEW.key = 'Level' "
                               "BEGIN SELECT RAISE(ABORT, 'no room for progress'); END",
                               nullptr, nullptr, &message),
                  SQLITE_OK)
            << message;
        sqlite3_close(db);
    }
    {
        np::Engine engine;
        engine.SetPreferenceStore(OpenStore(path));
        StartUp start(engine);
        // The outcome tells what the reset decided, even though the store refused it; the refusal
        // shows in failure().
        EXPECT_EQ(start.reset->outcome(), Outcome::Wiped);
        EXPECT_NE(engine.prefs().failure().find("no room for progress"), std::string::npos) << engine.prefs().failure();
        EXPECT_NE(engine.prefs().failure().find(path), std::string::npos) << "the message names the file";
        // This test has no fixture whose TearDown would put the flag back.
        ResetGame::shouldContinue = true;
    }
    ExpectOlderSaveWhole(*OpenStore(path));
}

}  // namespace
