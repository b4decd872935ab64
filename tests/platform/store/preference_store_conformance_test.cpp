// Both stores must behave identically; the game's tests run on the memory store and the game
// itself on the SQLite one.
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "platform/store/memory_preference_store.h"
#include "platform/store/sqlite_preference_store.h"
#include "platform/store/store_entries.h"
#include "platform/store/temp_folder.h"

namespace np {
namespace {

using test::Entries;
using test::Entry;
using test::ExpectStored;
using test::Set;

struct MemoryStoreMaker {
    std::unique_ptr<PreferenceStore> Make() { return std::make_unique<MemoryPreferenceStore>(); }
};

struct SqliteStoreMaker {
    // Held as a member so that the folder lives as long as the maker, and with it the database
    // file in use.
    test::TempFolder folder;
    std::unique_ptr<PreferenceStore> Make() {
        std::string error;
        auto store = SqlitePreferenceStore::Open(folder.File("prefs.sqlite"), &error);
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns one.
        EXPECT_NE(store, nullptr) << error;
        return store;
    }
};

// Gives each test a store of its own. The order of the members matters: the maker must exist
// before the store is made from it, and it is destroyed after the store, so the SQLite file's
// folder is still there while the store closes.
template <class Maker>
class PreferenceStoreConformance : public testing::Test {
protected:
    Maker maker_;
    std::unique_ptr<PreferenceStore> store_ = maker_.Make();
};

using StoreMakers = testing::Types<MemoryStoreMaker, SqliteStoreMaker>;
// Runs every test below once per maker. A new kind of store joins the suite by adding its maker to
// the list.
TYPED_TEST_SUITE(PreferenceStoreConformance, StoreMakers);

TYPED_TEST(PreferenceStoreConformance, AbsentKeysGiveTheCallersDefault) {
    // The "this->" is required: the base class depends on the template parameter, so a bare store_
    // would not be looked up there.
    PreferenceStore& store = *this->store_;
    EXPECT_FALSE(store.HasKey("coins"));
    EXPECT_EQ(store.GetInt("coins"), 0);
    EXPECT_EQ(store.GetInt("TotalCustomers", 5), 5);
    EXPECT_EQ(store.GetFloat("volume"), 0.0f);
    EXPECT_EQ(store.GetFloat("volume", 0.25f), 0.25f);
    EXPECT_EQ(store.GetString("app_version"), "");
    EXPECT_EQ(store.GetString("app_version", "1.0.8"), "1.0.8");
    // Reading with a default must not create the key.
    EXPECT_TRUE(store.Keys().empty());
}

TYPED_TEST(PreferenceStoreConformance, EachValueReadsBackOnlyAsItsOwnKind) {
    PreferenceStore& store = *this->store_;
    for (const Entry& entry : Entries()) Set(store, entry);
    // A second loop, so that every value is checked after all the others have been written.
    for (const Entry& entry : Entries()) ExpectStored(store, entry);
    EXPECT_EQ(store.Keys().size(), Entries().size());
}

// Has its own test because NaN is unequal to itself, so comparing for equality could never pass.
// The default of 1.0 tells a stored NaN from a failed lookup, and reading it as a string falls
// back to the default.
TYPED_TEST(PreferenceStoreConformance, NaNStaysNaN) {
    PreferenceStore& store = *this->store_;
    store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(store.HasKey("nan"));
    EXPECT_TRUE(std::isnan(store.GetFloat("nan", 1.0f)));
    EXPECT_EQ(store.GetString("nan", "d"), "d");
}

TYPED_TEST(PreferenceStoreConformance, OverwriteReplacesValueAndKind) {
    PreferenceStore& store = *this->store_;
    // The key changes kind several times and ends on 0 and an empty string. Both equal what the
    // getters give for an absent key, yet the key must still count as present.
    const std::vector<Entry> sequence = {
        {"k", 1}, {"k", 2}, {"k", std::string("two")}, {"k", 2.5f}, {"k", 0}, {"k", std::string()}};
    for (const Entry& entry : sequence) {
        Set(store, entry);
        ExpectStored(store, entry);
        // One key stays one entry; a change of kind must not leave the old value beside the new
        // one.
        EXPECT_EQ(store.Keys(), std::vector<std::string>{"k"});
    }
}

TYPED_TEST(PreferenceStoreConformance, DeleteKeyRemovesOnlyThatKey) {
    PreferenceStore& store = *this->store_;
    store.SetInt("coins", 10);
    store.SetString("Level", "{}");
    store.SetFloat("volume", 0.5f);
    store.DeleteKey("Level");
    EXPECT_FALSE(store.HasKey("Level"));
    EXPECT_EQ(store.GetString("Level", "gone"), "gone");
    EXPECT_EQ(store.GetInt("coins"), 10);
    EXPECT_EQ(store.GetFloat("volume"), 0.5f);
    store.DeleteKey("Level");      // already gone: harmless
    store.DeleteKey("never-set");  // never there: harmless
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"coins", "volume"}));
    // A deleted key can be set again like a new one.
    store.SetString("Level", "back");
    EXPECT_EQ(store.GetString("Level"), "back");
}

TYPED_TEST(PreferenceStoreConformance, DeleteAllEmptiesTheStoreWhichStaysUsable) {
    PreferenceStore& store = *this->store_;
    for (const Entry& entry : Entries()) Set(store, entry);
    store.DeleteAll();
    EXPECT_TRUE(store.Keys().empty());
    for (const Entry& entry : Entries()) EXPECT_FALSE(store.HasKey(entry.key)) << entry.key;
    // The default comes back, so the old value cannot be read once the store is emptied.
    EXPECT_EQ(store.GetInt("coins", 7), 7);
    store.DeleteAll();  // on an empty store: harmless
    store.SetInt("coins", 3);
    store.Save();
    EXPECT_EQ(store.GetInt("coins"), 3);
}

TYPED_TEST(PreferenceStoreConformance, KeysAreSortedByteWise) {
    PreferenceStore& store = *this->store_;
    for (const char* key : {"b", "a", "B", "é", "aa", "", "a b", "10", "9"}) store.SetInt(key, 1);
    // Byte order: upper case before lower case, multi-byte UTF-8 after ASCII.
    EXPECT_EQ(store.Keys(),
              (std::vector<std::string>{"", "10", "9", "B", "a", "a b", "aa", "b", "é"}));
}

TYPED_TEST(PreferenceStoreConformance, HasKeyIsExactAndCaseSensitive) {
    PreferenceStore& store = *this->store_;
    store.SetInt("Consent", 1);
    EXPECT_TRUE(store.HasKey("Consent"));
    // These differ from the stored key by case, by a space at either end, by a missing last letter
    // or by one extra character. A lookup that ignored case, trimmed or matched prefixes would
    // find some of them.
    for (const char* other : {"consent", "CONSENT", "Consent ", " Consent", "Consen", "Consent_"}) {
        EXPECT_FALSE(store.HasKey(other)) << other;
        EXPECT_EQ(store.GetInt(other, -1), -1) << other;
    }
    // Prefix-style per-item keys must not collide with each other.
    store.SetInt("current_upgradable_items", 2);
    store.SetInt("current_upgradable_items_0", 5);
    store.SetInt("current_upgradable_items_1", 7);
    // Each key keeps its own number, although the first is a prefix of the other two.
    EXPECT_EQ(store.GetInt("current_upgradable_items"), 2);
    EXPECT_EQ(store.GetInt("current_upgradable_items_0"), 5);
    EXPECT_EQ(store.GetInt("current_upgradable_items_1"), 7);
}

}  // namespace
}  // namespace np
