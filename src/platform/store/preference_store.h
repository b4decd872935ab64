#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace np {

// The game's persistent key-value state: int, float and text values under text keys.
//
// Each key holds one value of one kind. A read asks for a kind; when the key is absent or holds
// a value of another kind the caller's default comes back, so a stored text never turns into a
// surprise number. Writing a key replaces its value and its kind. Every write is durable when
// the call returns (for the stores that persist at all); Save() stays for callers that flush
// after a batch of writes, out of habit or for clarity.
//
// There is deliberately no global accessor: the engine owns one store and hands it to the
// services that need it, which keeps tests free to give each case a fresh in-memory store.
class PreferenceStore {
public:
    enum class Kind { Int, Float, Text };

    virtual ~PreferenceStore() = default;

    virtual int GetInt(const std::string& key, int def = 0) = 0;
    virtual float GetFloat(const std::string& key, float def = 0.0f) = 0;
    virtual std::string GetString(const std::string& key, std::string def = "") = 0;

    virtual void SetInt(const std::string& key, int value) = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;

    virtual bool HasKey(const std::string& key) = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;

    // Flushes pending writes. Every write is already durable, so this only has to be cheap.
    virtual void Save() = 0;

    // Every key, sorted by byte value; for debugging and tests.
    virtual std::vector<std::string> Keys() = 0;

    // The kind a read of `key` gives the stored value back for; nullopt when the key is absent
    // or its value cannot be read as any kind (say an integer beyond int).
    virtual std::optional<Kind> KindOf(const std::string& key) = 0;

    // Runs `writes` (calls of this store's Set/Delete) as one transaction: afterwards, and
    // after a crash at any moment, the store holds either all of them or none. False when they
    // could not all be made; then none is, and failure() says why.
    virtual bool WriteTogether(const std::function<void()>& writes) = 0;

    // The first read or write the store could not make (naming the file and the cause); empty
    // while all is well. Once set, the store makes no further writes, so what it holds is the
    // state before that failure; the game stops rather than play on without saving.
    virtual const std::string& failure() const = 0;
};

}  // namespace np
