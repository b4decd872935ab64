/*
 * Supplies awkward sample entries together with the two helpers that write them to a
 * PreferenceStore and check them afterwards. Set chooses the setter from the type held in the
 * entry's variant, and ExpectStored uses the same type to decide which getter must return the
 * value. Both work through the PreferenceStore interface, so they are not tied to one kind of
 * store.
 */
#pragma once

#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "platform/store/preference_store.h"

namespace np::test {

using Value = std::variant<int, float, std::string>;

// The alternative held by the variant is the entry's kind, so the literal's type matters: 0 is
// stored as an int, while -0.0f is stored as a float.
struct Entry {
    std::string key;
    Value value;
};

// Keys and values that have tripped up stores before: quoting, SQL syntax, wildcards,
// multi-byte text, emptiness, extremes of each number type.
inline const std::vector<Entry>& Entries() {
    // Built once and shared by reference. The entries with an embedded NUL give their length
    // explicitly (3 + 1 + 6 = 10 for the key), since construction from a plain literal would stop
    // at the NUL.
    static const std::vector<Entry> entries = {
        {"coins", 1250},
        {"tips", -3},
        {"int.max", std::numeric_limits<int>::max()},
        {"int.min", std::numeric_limits<int>::min()},
        {"zero", 0},
        {"volume", 0.75f},
        {"tiny", std::numeric_limits<float>::denorm_min()},
        {"huge", std::numeric_limits<float>::max()},
        {"negative-zero", -0.0f},
        {"infinity", std::numeric_limits<float>::infinity()},
        {"Level", std::string(R"({"currentLevel":12})")},
        {"", std::string("value under the empty key")},
        {"empty-text", std::string()},
        {"it's", std::string("O'Brien's \"quoted\" value")},
        {"'; DROP TABLE prefs; --", std::string("x'); DELETE FROM prefs; --")},
        {"%_*?[]", std::string("%")},
        {"key with spaces\tand\ttabs\n", std::string("line one\nline two\r\n")},
        {"Ключ", std::string("значение")},
        {"💅 polish", std::string("粉红色 🎀")},
        {std::string("nul\0inside", 10), std::string("a\0b", 3)},
        {"long", std::string(100000, 'x')},
    };
    return entries;
}

// The exact type test matters because an int would also convert silently to the float of SetFloat.
// For each alternative only the matching call is compiled.
inline void Set(PreferenceStore& store, const Entry& entry) {
    std::visit(
        [&](const auto& value) {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, int>) store.SetInt(entry.key, value);
            if constexpr (std::is_same_v<T, float>) store.SetFloat(entry.key, value);
            if constexpr (std::is_same_v<T, std::string>) store.SetString(entry.key, value);
        },
        entry.value);
}

// Reads the entry back with all three getters: the matching kind returns the stored value,
// the other two return their default.
inline void ExpectStored(PreferenceStore& store, const Entry& entry) {
    SCOPED_TRACE("key \"" + entry.key + "\"");
    EXPECT_TRUE(store.HasKey(entry.key));
    // None of these defaults occurs as a value in Entries(), so a getter that returns its default
    // cannot be mistaken for one that found the value.
    const int intDefault = -12345;
    const float floatDefault = -0.5f;
    const std::string textDefault = "default";
    if (const int* i = std::get_if<int>(&entry.value)) {
        EXPECT_EQ(store.GetInt(entry.key, intDefault), *i);
    } else {
        EXPECT_EQ(store.GetInt(entry.key, intDefault), intDefault);
    }
    if (const float* f = std::get_if<float>(&entry.value)) {
        const float got = store.GetFloat(entry.key, floatDefault);
        EXPECT_EQ(got, *f);
        // -0.0f == 0.0f is true, so the comparison above would not notice a lost sign on
        // "negative-zero".
        EXPECT_EQ(std::signbit(got), std::signbit(*f));
    } else {
        EXPECT_EQ(store.GetFloat(entry.key, floatDefault), floatDefault);
    }
    if (const std::string* s = std::get_if<std::string>(&entry.value)) {
        EXPECT_EQ(store.GetString(entry.key, textDefault), *s);
    } else {
        EXPECT_EQ(store.GetString(entry.key, textDefault), textDefault);
    }
}

}  // namespace np::test
