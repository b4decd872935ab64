/*
 * Exercises SqlitePreferenceStore on real files in a temporary folder: values surviving a reopen,
 * the table layout, missing folders, unusable paths and damaged databases. The tests reach a file
 * in three ways: through the store (OpenOrFail), through plain SQLite (MakeDatabase) and as raw
 * bytes (test::ReadBytes and test::WriteBytes). Damage is described by a table whose entries each
 * ruin one file, and a single parameterised test checks that Open refuses the file, moves it aside
 * and leaves the path free for a new store. A store is closed before its file is opened or altered
 * another way, which is what the inner blocks are for.
 */
#include "platform/store/sqlite_preference_store.h"

#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/store/store_entries.h"
#include "platform/store/temp_folder.h"

namespace np {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

// Uses EXPECT rather than ASSERT because a fatal assertion can only return from a void function. A
// failed open therefore still returns null, and callers check for that before using the store.
std::unique_ptr<SqlitePreferenceStore> OpenOrFail(const std::string& path) {
    std::string error;
    auto store = SqlitePreferenceStore::Open(path, &error);
    EXPECT_NE(store, nullptr) << error;
    EXPECT_EQ(error, "");
    return store;
}

// Files in `folder` whose names start with `prefix`, sorted.
std::vector<std::string> FilesStartingWith(const fs::path& folder, const std::string& prefix) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // rfind with position 0 can match only at the start, so this is a prefix test that never
        // scans the rest of the name. An empty prefix matches every entry, which lets a test count
        // the whole folder.
        if (name.rfind(prefix, 0) == 0) names.push_back(name);
    }
    // Directory order is unspecified. After sorting, a name comes before the same name with a
    // suffix, so a database precedes its own "-shm" and "-wal".
    std::sort(names.begin(), names.end());
    return names;
}

// Builds a SQLite file with the given statements, the way another program might have.
void MakeDatabase(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    // A failed ASSERT leaves only this helper, not the test that called it; a caller that depends
    // on the database has to check HasFailure() itself.
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK) << message;
    sqlite3_close(db);
}

TEST(SqlitePreferenceStore, ValuesSurviveClosingAndReopening) {
    TempFolder folder;
    const std::string path = folder.File("prefs.sqlite");
    {
        // The inner block closes the store, so the checks below read what reached the file and not
        // anything held in memory.
        auto store = OpenOrFail(path);
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->journalMode(), "wal");
        for (const auto& entry : test::Entries()) test::Set(*store, entry);
        // Written and then deleted before closing: the removal has to persist just as the values
        // do.
        store->SetInt("deleted", 1);
        store->DeleteKey("deleted");
    }
    auto store = OpenOrFail(path);
    ASSERT_NE(store, nullptr);
    for (const auto& entry : test::Entries()) test::ExpectStored(*store, entry);
    EXPECT_FALSE(store->HasKey("deleted"));
    EXPECT_EQ(store->QuickCheck(), "ok");
}

TEST(SqlitePreferenceStore, CreatesTheTableExactlyAsDocumented) {
    TempFolder folder;
    const std::string path = folder.File("prefs.sqlite");
    { OpenOrFail(path)->SetInt("coins", 3); }
    // The store above was a temporary and is already closed. A separate plain connection now reads
    // the row, so the check does not rely on the store's own reading code.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    // typeof(value) reports the storage class SQLite really used, which shows that the 3 was saved
    // as an integer and not as the text "3".
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT key, kind, typeof(value), value FROM prefs", -1,
                                 &statement, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "coins");
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 1)), "int");
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 2)), "integer");
    EXPECT_EQ(sqlite3_column_int(statement, 3), 3);
    // Finalized before closing, because sqlite3_close refuses to close a connection that still has
    // an open statement. The column text pointers read above end with the statement too.
    sqlite3_finalize(statement);
    // The CHECK constraint is in force: a foreign kind is refused.
    EXPECT_NE(sqlite3_exec(db, "INSERT INTO prefs VALUES ('x', 'blob', 1)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
}

TEST(SqlitePreferenceStore, CreatesMissingFolders) {
    TempFolder folder;
    // Neither "data" nor "nail-parlour" exists yet, so Open has to create both levels.
    const std::string path = folder.File("data/nail-parlour/prefs.sqlite");
    auto store = OpenOrFail(path);
    ASSERT_NE(store, nullptr);
    store->SetInt("coins", 1);
    EXPECT_TRUE(fs::exists(path));
}

TEST(SqlitePreferenceStore, UnusableLocationsAreReportedWithTheOsReasonAndTouchNothing) {
    TempFolder folder;
    test::WriteBytes(folder.File("plain-file"), "not a folder");
    fs::create_directory(folder.File("a-folder"));
    struct Case {
        std::string path;
        std::string reason;
    };
    const Case cases[] = {
        {folder.File("plain-file/prefs.sqlite"), "Not a directory"},
        {folder.File("plain-file/deeper/prefs.sqlite"), "Not a directory"},
        {folder.File("a-folder"), "Is a directory"},
    };
    // The cases are a parent that is a plain file, the same with a further missing level below it,
    // and a folder standing where the database should be. Each message must name the path, carry
    // the system's reason and stay on one line.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string error;
        EXPECT_EQ(SqlitePreferenceStore::Open(c.path, &error), nullptr);
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
    EXPECT_EQ(test::ReadBytes(folder.File("plain-file")), "not a folder");
    EXPECT_TRUE(fs::is_directory(folder.File("a-folder")));
    // Still just the two entries made above: a location that cannot be used is not treated as
    // damage, so nothing was created or moved aside.
    EXPECT_EQ(FilesStartingWith(folder.path(), "").size(), 2u);
}

// One way for a store file to be unusable. The name also becomes part of the test's name, so it
// should be unique and made only of letters, digits and spaces.
struct DamageCase {
    const char* name;
    // Leaves a damaged store at the path.
    std::function<void(const std::string& path)> make;
    // Part of the error that says what was wrong.
    const char* what;
};

// Damages the inside of a database while leaving its header readable. The 300 values of 200
// characters come to at least 60,000 bytes, well above the 12,288 the size check asks for, so page
// two exists and is in use.
void FillThenCorruptPageTwo(const std::string& path) {
    {
        auto store = OpenOrFail(path);
        for (int i = 0; i < 300; ++i) store->SetString("item_" + std::to_string(i), std::string(200, 'v'));
    }
    std::string bytes = test::ReadBytes(path);
    ASSERT_GT(bytes.size(), 3u * 4096);
    // With 4096-byte pages this overwrites bytes 4096 to 8191. Page one holds the file header and
    // stays intact, so the file is still recognised as SQLite and the fault only shows when its
    // content is examined.
    std::fill(bytes.begin() + 4096, bytes.begin() + 2 * 4096, '\xAB');
    test::WriteBytes(path, bytes);
}

// Three groups: files that are not SQLite at all, a real store with a ruined page, and sound
// databases whose prefs has the wrong layout. The truncated header is 15 bytes, one short of
// SQLite's 16-byte signature, which ends in a NUL. The view offers the right three column names,
// so checking names alone would accept it.
const DamageCase kDamageCases[] = {
    {"garbage", [](const std::string& p) { test::WriteBytes(p, std::string("this is no database\n") + std::string(5000, '\x7f')); },
     "is not a SQLite database"},
    {"truncated header", [](const std::string& p) { test::WriteBytes(p, "SQLite format 3"); },
     "is not a SQLite database"},
    {"corrupt page", FillThenCorruptPageTwo, "malformed"},
    {"missing kind column",
     [](const std::string& p) { MakeDatabase(p, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value NOT NULL); INSERT INTO prefs VALUES ('coins', 5)"); },
     "wrong shape"},
    {"extra column",
     [](const std::string& p) { MakeDatabase(p, "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK (kind IN ('int','float','text')), value NOT NULL, extra)"); },
     "wrong shape"},
    {"no check on kind",
     [](const std::string& p) { MakeDatabase(p, "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value NOT NULL)"); },
     "CHECK"},
    {"nullable value",
     [](const std::string& p) { MakeDatabase(p, "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK (kind IN ('int','float','text')), value)"); },
     "allows NULL"},
    {"key not the primary key",
     [](const std::string& p) { MakeDatabase(p, "CREATE TABLE prefs(key TEXT, kind TEXT NOT NULL CHECK (kind IN ('int','float','text')), value NOT NULL)"); },
     "primary key"},
    {"prefs is a view",
     [](const std::string& p) { MakeDatabase(p, "CREATE TABLE t(a); CREATE VIEW prefs AS SELECT a AS key, a AS kind, a AS value FROM t"); },
     "view"},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// DamageCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }

class SqliteDamagedStore : public testing::TestWithParam<DamageCase> {};

TEST_P(SqliteDamagedStore, IsMovedAsideIntactAndReportedOnOneLine) {
    TempFolder folder;
    const std::string path = folder.File("prefs.sqlite");
    GetParam().make(path);
    // A fatal assertion inside make() only ended make(), so the test stops here instead of going
    // on with a half-built file.
    if (HasFailure()) return;
    // A leftover companion must travel with its database.
    test::WriteBytes(path + "-wal", "wal bytes");
    const std::string original = test::ReadBytes(path);

    std::string error;
    EXPECT_EQ(SqlitePreferenceStore::Open(path, &error), nullptr);

    // The database with its -wal (and the -shm that SQLite keeps beside a -wal) moved together.
    const auto moved = FilesStartingWith(folder.path(), "prefs.sqlite.damaged-");
    // At least the database and its -wal. The list is sorted, so moved[0] is the database and its
    // companions follow with the same stem.
    ASSERT_GE(moved.size(), 2u) << error;
    const std::string movedPath = folder.File(moved[0]);
    for (size_t i = 1; i < moved.size(); ++i) {
        EXPECT_TRUE(moved[i] == moved[0] + "-wal" || moved[i] == moved[0] + "-shm") << moved[i];
    }
    EXPECT_EQ(test::ReadBytes(movedPath), original);
    EXPECT_EQ(test::ReadBytes(movedPath + "-wal"), "wal bytes");
    EXPECT_FALSE(fs::exists(path));
    EXPECT_FALSE(fs::exists(path + "-wal"));
    EXPECT_FALSE(fs::exists(path + "-shm"));
    // "prefs.sqlite.damaged-YYYYmmdd-HHMMSS"
    EXPECT_EQ(moved[0].size(), std::string("prefs.sqlite.damaged-").size() + 15) << moved[0];

    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    // rfind at position 0 requires the message to begin with this text, while the searches below
    // accept their text anywhere in it.
    EXPECT_EQ(error.rfind("preference store " + path + " ", 0), 0u) << error;
    EXPECT_NE(error.find(GetParam().what), std::string::npos) << error;
    EXPECT_NE(error.find("moved it aside to " + movedPath), std::string::npos) << error;

    // The next start begins with an empty, healthy store.
    auto fresh = OpenOrFail(path);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->Keys().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, SqliteDamagedStore, testing::ValuesIn(kDamageCases),
                         [](const testing::TestParamInfo<DamageCase>& param) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so "corrupt page" becomes "corrupt_page".
                             std::string name = param.param.name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

TEST(SqlitePreferenceStore, RepeatedDamageNeverOverwritesAnEarlierDamagedFile) {
    TempFolder folder;
    const std::string path = folder.File("prefs.sqlite");
    // The timestamp in the new name has a resolution of one second, and three quick rounds can
    // easily share one. The names must still differ, or a later file would replace an earlier one.
    for (int round = 0; round < 3; ++round) {
        test::WriteBytes(path, "garbage round " + std::to_string(round));
        std::string error;
        EXPECT_EQ(SqlitePreferenceStore::Open(path, &error), nullptr);
    }
    const auto moved = FilesStartingWith(folder.path(), "prefs.sqlite.damaged-");
    ASSERT_EQ(moved.size(), 3u);
    std::vector<std::string> contents;
    for (const auto& name : moved) contents.push_back(test::ReadBytes(folder.File(name)));
    // The contents are sorted because the order of the file names need not follow the order of the
    // rounds.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"garbage round 0", "garbage round 1", "garbage round 2"}));
}

TEST(SqlitePreferenceStore, AnotherProgramsTablesBesidePrefsAreLeftAlone) {
    TempFolder folder;
    const std::string path = folder.File("prefs.sqlite");
    // A healthy database that merely lacks prefs is not damage: Open accepts it, nothing is moved
    // aside, and Keys() reports only what was stored through the store.
    MakeDatabase(path, "CREATE TABLE notes(text); INSERT INTO notes VALUES ('keep me')");
    auto store = OpenOrFail(path);
    ASSERT_NE(store, nullptr);
    store->SetString("Level", R"({"currentLevel":3})");
    EXPECT_EQ(store->Keys(), std::vector<std::string>{"Level"});
    EXPECT_TRUE(FilesStartingWith(folder.path(), "prefs.sqlite.damaged-").empty());
}

}  // namespace
}  // namespace np
