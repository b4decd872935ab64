#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/store/preference_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace np {

// The player's preference store: one SQLite file holding the table
//   prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK (kind IN ('int','float','text')), value NOT NULL)
//
// Every Set/Delete is its own committed transaction and is on disk when the call returns, so a
// crash or a power cut loses at most the write in flight; WriteTogether makes several writes one
// such transaction. A file that turns out to be damaged is never repaired in place or
// overwritten: Open() moves it aside for inspection and fails.
//
// A read or write that cannot be made once SQLite's busy wait (2 s) is over, say because
// another program holds the file locked, is not retried: failure() names it, and the store
// makes no further writes.
//
// Single-threaded: the game uses the store from the main thread only.
class SqlitePreferenceStore final : public PreferenceStore {
public:
    // Opens the store at `path`, creating the file (and its folder) when absent.
    //
    // Returns nullptr with a one-line *error (naming the file and the cause) when:
    //  - the folder cannot be created or used, or the file cannot be read or written (the OS
    //    reason is given; nothing is moved);
    //  - the file is not a SQLite database, fails `PRAGMA quick_check`, or has a prefs table of
    //    another shape. Then the file and its -wal, -shm and -journal companions are renamed to
    //    `<path>.damaged-<YYYYmmdd-HHMMSS>` (plus "-2", "-3"... if that name is taken), and the
    //    message says where they went. The next Open() starts an empty store.
    // Never exits the process; the caller decides what a failure means for the run.
    static std::unique_ptr<SqlitePreferenceStore> Open(const std::string& path, std::string* error);

    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    int GetInt(const std::string& key, int def = 0) override;
    float GetFloat(const std::string& key, float def = 0.0f) override;
    std::string GetString(const std::string& key, std::string def = "") override;

    void SetInt(const std::string& key, int value) override;
    void SetFloat(const std::string& key, float value) override;
    void SetString(const std::string& key, const std::string& value) override;

    bool HasKey(const std::string& key) override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    // Every write is already committed and synced; nothing is pending.
    void Save() override {}
    std::vector<std::string> Keys() override;
    std::optional<Kind> KindOf(const std::string& key) override;
    bool WriteTogether(const std::function<void()>& writes) override;
    const std::string& failure() const override { return failure_; }

    const std::string& path() const { return path_; }
    // "wal" normally; "delete" on file systems where SQLite cannot share memory for a WAL.
    const std::string& journalMode() const { return journalMode_; }
    // Runs `PRAGMA quick_check` on the open database: "ok" when healthy, else the first problem.
    std::string QuickCheck();

private:
    SqlitePreferenceStore(std::string path, sqlite3* db, std::string journalMode);
    bool Prepare(std::string* error);
    // Steps an already bound write statement to completion (one durable transaction, or part
    // of the one WriteTogether runs); a failure is kept in failure_.
    void RunWrite(sqlite3_stmt* statement, const char* what, const std::string& key);
    // Runs a statement without parameters or rows (BEGIN, COMMIT); false on failure, kept.
    bool Execute(const char* sql, const char* what);
    // Binds key to the lookup and steps it; true with the row positioned when the key exists.
    // The caller resets select_ when done with the row.
    bool Lookup(const std::string& key);
    void Fail(const char* what, const std::string& key);

    std::string path_;
    sqlite3* db_ = nullptr;
    std::string journalMode_;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    sqlite3_stmt* keys_ = nullptr;
    bool inTransaction_ = false;
    std::string failure_;
};

}  // namespace np
