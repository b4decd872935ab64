#include "platform/store/sqlite_preference_store.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>
#include <system_error>

#include "platform/log/log.h"
#include "platform/store/damaged_file.h"

namespace np {
namespace {

namespace fs = std::filesystem;

// The value column has no declared type, so SQLite stores what is bound without converting it.
// CheckTableShape compares existing tables with this layout, so a change here needs the same
// change there.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL "
    "CHECK (kind IN ('int','float','text')), value NOT NULL)";

// SQLite turns a NaN into NULL, which the table refuses; a NaN float is kept as this text.
constexpr const char* kNaNText = "NaN";

// Errors go on one line whatever SQLite or the OS put in their messages.
std::string OneLine(std::string text) {
    std::replace_if(text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    return text;
}

// The cast to unsigned char matters: tolower is undefined for negative values, which bytes above
// 127 would be where char is signed.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string WithoutSpaces(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (!std::isspace(static_cast<unsigned char>(c))) out += c;
    }
    return out;
}

// Copies by byte count, so text with embedded zero bytes survives. The count is asked for after
// the text, since fetching the text may convert the value and alter its length.
std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column)))
                : std::string();
}

void BindText(sqlite3_stmt* statement, int index, const std::string& text) {
    // SQLITE_STATIC: the string outlives the step; every statement is reset right after.
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

// How opening went wrong: `damaged` problems mean the file itself is bad and is moved aside;
// anything else (permissions, disk, locks) leaves the file alone.
struct Problem {
    bool damaged = false;
    // Empty means that nothing is wrong; Open tests this rather than `damaged`. Otherwise it
    // continues a sentence that starts with the store's path.
    std::string what;
};

// Extended codes keep the primary code in their low byte: SQLITE_CORRUPT_INDEX is 779, and 779 &
// 0xff is 11, SQLITE_CORRUPT.
bool IsDamageCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Works without a handle too, by falling back to the generic text for the code. The OS error is
// added except where the code blames the file's content.
std::string SqliteReason(sqlite3* db, int rc) {
    std::string reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    const int os = db ? sqlite3_system_errno(db) : 0;
    if (os != 0 && (rc & 0xff) != SQLITE_NOTADB && (rc & 0xff) != SQLITE_CORRUPT) {
        reason += std::string(": ") + std::strerror(os);
    }
    return OneLine(reason);
}

// Runs a pragma or query that returns one text per row; collects the first row's text.
int QueryFirstText(sqlite3* db, const char* sql, std::string* first) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) return rc;
    bool gotRow = false;
    // Steps through every row even though one is kept, so that an error after the first row is
    // still returned. With no rows *first is left as it was.
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        if (!gotRow) *first = ColumnText(statement, 0);
        gotRow = true;
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// `doing` is a past participle that must fit "could not be ...", such as "read" or "written".
Problem FromCode(sqlite3* db, int rc, const char* doing) {
    Problem problem;
    problem.damaged = IsDamageCode(rc);
    if ((rc & 0xff) == SQLITE_NOTADB) {
        problem.what = "is not a SQLite database";
    } else if ((rc & 0xff) == SQLITE_CORRUPT) {
        problem.what = "is damaged (" + SqliteReason(db, rc) + ")";
    } else if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) {
        problem.what = std::string("is locked by another process (") + doing + ")";
    } else {
        problem.what = std::string("could not be ") + doing + ": " + SqliteReason(db, rc);
    }
    return problem;
}

// The one table must be exactly ours: the key, kind and value columns with their constraints.
// Another shape means another program (or a broken build) wrote this file; guessing at its
// meaning would risk the player's progress, so it counts as damage.
std::optional<std::string> CheckTableShape(sqlite3* db, bool* exists, int* rc) {
    *exists = false;
    // There are three outcomes. A returned text describes a wrong shape; nullopt with *rc other
    // than SQLITE_OK means a query failed; nullopt with SQLITE_OK means the table is right or, if
    // *exists is false, not there yet.
    sqlite3_stmt* statement = nullptr;
    *rc = sqlite3_prepare_v2(
        db, "SELECT type, sql FROM sqlite_master WHERE name = 'prefs' COLLATE NOCASE", -1,
        &statement, nullptr);
    if (*rc != SQLITE_OK) return std::nullopt;
    std::string type;
    std::string sql;
    if ((*rc = sqlite3_step(statement)) == SQLITE_ROW) {
        *exists = true;
        type = ColumnText(statement, 0);
        sql = ColumnText(statement, 1);
    }
    // The texts were copied out above, because finalizing frees the memory SQLite returned them
    // in.
    sqlite3_finalize(statement);
    if (*rc != SQLITE_ROW && *rc != SQLITE_DONE) return std::nullopt;
    *rc = SQLITE_OK;
    if (!*exists) return std::nullopt;
    // sqlite_master lists views, indexes and triggers as well, so the name alone does not prove
    // that this is a table.
    if (type != "table") return "prefs is a " + type + ", not a table";

    struct Column {
        std::string name;
        std::string type;
        bool notNull = false;
        bool primaryKey = false;
    };
    std::vector<Column> columns;
    *rc = sqlite3_prepare_v2(db, "PRAGMA table_info(prefs)", -1, &statement, nullptr);
    if (*rc != SQLITE_OK) return std::nullopt;
    while ((*rc = sqlite3_step(statement)) == SQLITE_ROW) {
        // A table_info row holds position, name, type, not-null flag, default and primary key
        // position, hence columns 1, 2, 3 and 5.
        columns.push_back({Lower(ColumnText(statement, 1)), Lower(ColumnText(statement, 2)),
                           sqlite3_column_int(statement, 3) != 0,
                           sqlite3_column_int(statement, 5) != 0});
    }
    sqlite3_finalize(statement);
    if (*rc != SQLITE_DONE) return std::nullopt;
    *rc = SQLITE_OK;

    // The key is expected to allow NULL because SQLite does not imply NOT NULL for a TEXT primary
    // key, and the table is created without it.
    const Column expected[] = {
        {"key", "text", false, true}, {"kind", "text", true, false}, {"value", "", true, false}};
    // Must come before the loop, which uses the same index for both lists.
    if (columns.size() != std::size(expected)) {
        return "prefs has " + std::to_string(columns.size()) + " columns, expected key, kind, value";
    }
    for (size_t i = 0; i < columns.size(); ++i) {
        const Column& have = columns[i];
        const Column& want = expected[i];
        const std::string column = "column " + want.name;
        if (have.name != want.name) {
            return "column " + std::to_string(i + 1) + " is \"" + have.name + "\", expected \"" +
                   want.name + "\"";
        }
        if (have.type != want.type) {
            return column + " has type \"" + have.type + "\", expected \"" + want.type + "\"";
        }
        if (have.notNull != want.notNull) {
            return column + (want.notNull ? " allows NULL" : " is NOT NULL");
        }
        if (have.primaryKey != want.primaryKey) {
            return column + (want.primaryKey ? " is not the primary key" : " is part of the primary key");
        }
    }
    // table_info does not report CHECK constraints, so this one is searched for in the stored
    // CREATE statement, with case and spacing removed.
    if (WithoutSpaces(Lower(sql)).find("check(kindin('int','float','text'))") == std::string::npos) {
        return "the kind column lacks its CHECK (kind IN ('int','float','text'))";
    }
    return std::nullopt;
}

// Looks at an opened file and readies it: integrity, table shape, journal settings.
Problem ReadyDatabase(sqlite3* db, std::string* journalMode) {
    // While the file is under suspicion it must not change: no checkpoint into it on close.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // A healthy database, including a new empty one, yields the single row "ok". Otherwise the
    // first row names a problem, and that is what ends up in the message.
    std::string check;
    if (int rc = QueryFirstText(db, "PRAGMA quick_check", &check); rc != SQLITE_OK) {
        return FromCode(db, rc, "read");
    }
    if (check != "ok") return {true, "failed its integrity check (" + OneLine(check) + ")"};

    bool exists = false;
    int rc = SQLITE_OK;
    if (auto wrongShape = CheckTableShape(db, &exists, &rc)) {
        return {true, "has a prefs table of the wrong shape (" + *wrongShape + ")"};
    }
    // CheckTableShape also returns nullopt when a query fails, so rc has to be looked at before
    // the table is taken as good.
    if (rc != SQLITE_OK) return FromCode(db, rc, "read");

    // Write-ahead log with synchronous=FULL: a commit appends the change to the -wal file and
    // syncs that one file, so each durable write costs a single fsync. The rollback journal
    // needs several (journal, database, journal removal) per commit for the same guarantee,
    // and with FULL both survive power loss. WAL needs shared memory, which every local
    // file system offers; where it is refused we fall back to the rollback journal.
    if (rc = QueryFirstText(db, "PRAGMA journal_mode=WAL", journalMode); rc != SQLITE_OK) {
        return FromCode(db, rc, "set up");
    }
    *journalMode = Lower(*journalMode);
    if (*journalMode != "wal") {
        Log::Warning("preference store: write-ahead log unavailable (journal mode \"" +
                     *journalMode + "\"), using the rollback journal");
        if (rc = QueryFirstText(db, "PRAGMA journal_mode=DELETE", journalMode); rc != SQLITE_OK) {
            return FromCode(db, rc, "set up");
        }
        *journalMode = Lower(*journalMode);
    }
    if (rc = sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr); rc != SQLITE_OK) {
        return FromCode(db, rc, "set up");
    }
    // Runs after the journal and sync settings so that the first write already follows them. IF
    // NOT EXISTS covers another process creating the table since the check.
    if (!exists) {
        if (rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr); rc != SQLITE_OK) {
            return FromCode(db, rc, "written");
        }
    }
    // Reached only on success. Each earlier return leaves checkpoints on close switched off, so
    // closing a rejected file does not fold its log into it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return {};
}

// Folder and file must be usable before SQLite gets to see them: its own messages say little
// about why ("unable to open database file"), the OS says exactly why.
std::optional<std::string> CheckLocation(const std::string& path) {
    fs::path file(path);
    // A bare file name has no parent path and means the current folder.
    fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    std::error_code ec;
    if (!fs::exists(folder, ec)) {
        fs::create_directories(folder, ec);
        if (ec) return "folder " + folder.string() + " could not be created: " + ec.message();
    } else if (!fs::is_directory(folder, ec)) {
        return "folder " + folder.string() + " is not a folder: " + std::strerror(ENOTDIR);
    }
    // The folder itself must be writable because SQLite creates its log and journal files next to
    // the database; execute permission is needed to reach entries in it.
    if (::access(folder.c_str(), R_OK | W_OK | X_OK) != 0) {
        return "folder " + folder.string() + " is not usable: " + std::strerror(errno);
    }
    // A missing file is no problem, since opening creates it. When exists() returns false, ec
    // tells a missing file from one that could not be looked up.
    if (fs::exists(file, ec)) {
        if (fs::is_directory(file, ec)) return std::string("it is a folder: ") + std::strerror(EISDIR);
        if (::access(file.c_str(), R_OK | W_OK) != 0) {
            return std::string("the file cannot be read and written: ") + std::strerror(errno);
        }
    } else if (ec) {
        return "the file cannot be inspected: " + ec.message();
    }
    return std::nullopt;
}

}  // namespace

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::Open(const std::string& path,
                                                                   std::string* error) {
    auto fail = [&](const std::string& message) {
        if (error) *error = OneLine(message);
        return nullptr;
    };
    if (path.empty()) return fail("cannot open preference store: no file path given");
    if (auto problem = CheckLocation(path)) {
        return fail("cannot open preference store " + path + ": " + *problem);
    }

    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails. It holds the reason, so that
        // is read first, and it still has to be closed.
        std::string reason = SqliteReason(db, rc);
        sqlite3_close(db);
        return fail("cannot open preference store " + path + ": " + reason);
    }
    // From here on codes carry detail above the low byte, which is why comparisons with primary
    // codes mask with 0xff.
    sqlite3_extended_result_codes(db, 1);
    // Another copy of the game may hold a lock for a moment; wait rather than fail at once.
    sqlite3_busy_timeout(db, 2000);

    std::string journalMode;
    Problem problem = ReadyDatabase(db, &journalMode);
    if (problem.what.empty()) {
        // The store owns the connection from this point, so if Prepare fails its destructor closes
        // it and no close is needed here.
        std::unique_ptr<SqlitePreferenceStore> store(
            new SqlitePreferenceStore(path, db, std::move(journalMode)));
        std::string prepareError;
        if (!store->Prepare(&prepareError)) {
            return fail("cannot open preference store " + path + ": " + prepareError);
        }
        return store;
    }
    // The connection is closed before the rename, so the files are not moved from under it.
    sqlite3_close(db);
    // A locked or unreadable file may hold good data, so it stays in place.
    if (!problem.damaged) return fail("preference store " + path + " " + problem.what);

    std::string movedTo;
    std::string moveError;
    if (!MoveDamagedFileAside(path, &movedTo, &moveError)) {
        return fail("preference store " + path + " " + problem.what + "; " + moveError);
    }
    // Moving the file aside still counts as a failed open. No new store is made here, but a later
    // Open with the same path finds no file and starts an empty one.
    return fail("preference store " + path + " " + problem.what + "; moved it aside to " + movedTo);
}

// Takes over the open connection. The statements cannot be used until Prepare has succeeded.
SqlitePreferenceStore::SqlitePreferenceStore(std::string path, sqlite3* db, std::string journalMode)
    : path_(std::move(path)), db_(db), journalMode_(std::move(journalMode)) {}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    // Statements go first, as sqlite3_close refuses to close while one is still alive. Finalizing
    // a null pointer does nothing.
    for (sqlite3_stmt* statement : {select_, upsert_, delete_, deleteAll_, keys_}) {
        sqlite3_finalize(statement);
    }
    sqlite3_close(db_);
}

bool SqlitePreferenceStore::Prepare(std::string* error) {
    // Keys and values only ever travel as bound parameters.
    const struct {
        sqlite3_stmt** statement;
        const char* sql;
    } statements[] = {
        {&select_, "SELECT kind, value FROM prefs WHERE key = ?1"},
        {&upsert_, "INSERT INTO prefs(key, kind, value) VALUES (?1, ?2, ?3) "
                   "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value"},
        {&delete_, "DELETE FROM prefs WHERE key = ?1"},
        {&deleteAll_, "DELETE FROM prefs"},
        {&keys_, "SELECT key FROM prefs ORDER BY key"},
    };
    for (const auto& entry : statements) {
        // The persistent flag tells SQLite that these statements will be kept for long and reused
        // often.
        if (sqlite3_prepare_v3(db_, entry.sql, -1, SQLITE_PREPARE_PERSISTENT, entry.statement,
                               nullptr) != SQLITE_OK) {
            *error = "could not prepare a statement: " + SqliteReason(db_, sqlite3_errcode(db_));
            return false;
        }
    }
    return true;
}

void SqlitePreferenceStore::Fail(const char* what, const std::string& key) {
    if (!failure_.empty()) return;  // the first failure is the one that explains the rest
    failure_ = OneLine("preference store " + path_ + ": could not " + what + " \"" + key + "\": " +
                       SqliteReason(db_, sqlite3_extended_errcode(db_)));
}

bool SqlitePreferenceStore::Lookup(const std::string& key) {
    BindText(select_, 1, key);
    int rc = sqlite3_step(select_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) Fail("read", key);
    sqlite3_reset(select_);
    return false;
}

int SqlitePreferenceStore::GetInt(const std::string& key, int def) {
    if (!Lookup(key)) return def;
    int result = def;
    // Both the kind and the storage type are checked, since the table's constraint does not tie
    // one to the other.
    if (ColumnText(select_, 0) == "int" && sqlite3_column_type(select_, 1) == SQLITE_INTEGER) {
        sqlite3_int64 value = sqlite3_column_int64(select_, 1);
        // SQLite integers have 64 bits. A stored 3000000000 is above the int maximum of 2147483647
        // and gives the default, not a truncated number.
        if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()) {
            result = static_cast<int>(value);
        }
    }
    sqlite3_reset(select_);
    return result;
}

float SqlitePreferenceStore::GetFloat(const std::string& key, float def) {
    if (!Lookup(key)) return def;
    float result = def;
    if (ColumnText(select_, 0) == "float") {
        const int type = sqlite3_column_type(select_, 1);
        // A number stored as an integer is accepted as well, so 3 reads as 3.0f.
        if (type == SQLITE_FLOAT || type == SQLITE_INTEGER) {
            result = static_cast<float>(sqlite3_column_double(select_, 1));
        } else if (type == SQLITE_TEXT && ColumnText(select_, 1) == kNaNText) {
            result = std::numeric_limits<float>::quiet_NaN();
        }
    }
    sqlite3_reset(select_);
    return result;
}

std::string SqlitePreferenceStore::GetString(const std::string& key, std::string def) {
    if (!Lookup(key)) return def;
    std::string result = std::move(def);
    // The text is copied into result before the reset, which would invalidate SQLite's own buffer.
    if (ColumnText(select_, 0) == "text" && sqlite3_column_type(select_, 1) == SQLITE_TEXT) {
        result = ColumnText(select_, 1);
    }
    sqlite3_reset(select_);
    return result;
}

void SqlitePreferenceStore::RunWrite(sqlite3_stmt* statement, const char* what, const std::string& key) {
    // Outside WriteTogether the statement is its own transaction, committed and synced before
    // step returns. After a failure nothing more is written: the file keeps the last state
    // the game knew to be whole.
    if (failure_.empty() && sqlite3_step(statement) != SQLITE_DONE) Fail(what, key);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
}

bool SqlitePreferenceStore::Execute(const char* sql, const char* what) {
    if (!failure_.empty()) return false;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        Fail(what, "a group of writes");
        return false;
    }
    return true;
}

bool SqlitePreferenceStore::WriteTogether(const std::function<void()>& writes) {
    if (inTransaction_) {  // already inside one: these writes are part of it
        writes();
        return failure_.empty();
    }
    // IMMEDIATE takes the write lock at once (after the busy wait), so the commit cannot find
    // the file taken by someone else half-way.
    if (!Execute("BEGIN IMMEDIATE", "begin")) return false;
    inTransaction_ = true;
    auto rollBack = [this] {
        inTransaction_ = false;
        // Some failures end the transaction by themselves; only an open one is rolled back.
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    };
    try {
        writes();
    } catch (...) {
        rollBack();
        throw;
    }
    if (!failure_.empty()) {
        rollBack();
        return false;
    }
    inTransaction_ = false;
    if (!Execute("COMMIT", "commit")) {
        rollBack();
        return false;
    }
    return true;
}

std::optional<PreferenceStore::Kind> SqlitePreferenceStore::KindOf(const std::string& key) {
    if (!Lookup(key)) return std::nullopt;
    const std::string kind = ColumnText(select_, 0);
    const int type = sqlite3_column_type(select_, 1);
    std::optional<Kind> result;
    if (kind == "int" && type == SQLITE_INTEGER) {
        const sqlite3_int64 value = sqlite3_column_int64(select_, 1);
        if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()) result = Kind::Int;
    } else if (kind == "float" && (type == SQLITE_FLOAT || type == SQLITE_INTEGER ||
                                   (type == SQLITE_TEXT && ColumnText(select_, 1) == kNaNText))) {
        result = Kind::Float;
    } else if (kind == "text" && type == SQLITE_TEXT) {
        result = Kind::Text;
    }
    sqlite3_reset(select_);
    return result;
}

void SqlitePreferenceStore::SetInt(const std::string& key, int value) {
    BindText(upsert_, 1, key);
    sqlite3_bind_text(upsert_, 2, "int", -1, SQLITE_STATIC);
    sqlite3_bind_int(upsert_, 3, value);
    RunWrite(upsert_, "write", key);
}

void SqlitePreferenceStore::SetFloat(const std::string& key, float value) {
    BindText(upsert_, 1, key);
    sqlite3_bind_text(upsert_, 2, "float", -1, SQLITE_STATIC);
    if (std::isnan(value)) {
        sqlite3_bind_text(upsert_, 3, kNaNText, -1, SQLITE_STATIC);
    } else {
        // Every float fits a double exactly, so GetFloat gets the same value back.
        sqlite3_bind_double(upsert_, 3, static_cast<double>(value));
    }
    RunWrite(upsert_, "write", key);
}

void SqlitePreferenceStore::SetString(const std::string& key, const std::string& value) {
    BindText(upsert_, 1, key);
    sqlite3_bind_text(upsert_, 2, "text", -1, SQLITE_STATIC);
    BindText(upsert_, 3, value);
    RunWrite(upsert_, "write", key);
}

// True for a value of any kind, even one that a typed read would answer with its default. The
// second reset after a failed lookup is harmless.
bool SqlitePreferenceStore::HasKey(const std::string& key) {
    bool found = Lookup(key);
    sqlite3_reset(select_);
    return found;
}

// Deleting an absent key also ends in SQLITE_DONE, so nothing is logged.
void SqlitePreferenceStore::DeleteKey(const std::string& key) {
    BindText(delete_, 1, key);
    RunWrite(delete_, "delete", key);
}

// The key text here serves only the log message; the statement has no parameters.
void SqlitePreferenceStore::DeleteAll() { RunWrite(deleteAll_, "delete", "all keys"); }

std::vector<std::string> SqlitePreferenceStore::Keys() {
    std::vector<std::string> keys;
    int rc;
    while ((rc = sqlite3_step(keys_)) == SQLITE_ROW) keys.push_back(ColumnText(keys_, 0));
    if (rc != SQLITE_DONE) Fail("list", "keys");
    sqlite3_reset(keys_);
    return keys;
}

// Gives "ok" for a sound file, otherwise the first problem found or the SQLite error. Unlike Open,
// it does not move the file.
std::string SqlitePreferenceStore::QuickCheck() {
    std::string result;
    int rc = QueryFirstText(db_, "PRAGMA quick_check", &result);
    return rc == SQLITE_OK ? result : SqliteReason(db_, rc);
}

}  // namespace np
