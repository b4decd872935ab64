/*
 * Checks how records are turned into JSON text and read back over an existing record. A record
 * lists its fields in VisitFields, which serves both directions, so field names and output order
 * come from there. Reading overwrites just the fields the text holds. A field of the wrong type or
 * range keeps its old value while the rest is applied, and the call returns false with the field's
 * path in the error; text that does not parse, or is not an object at the top, changes nothing.
 */
#include "platform/json/json_record.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace np {
namespace {

struct ProgressRecord {
    int currentLevel = 1;
    template <class V>
    void VisitFields(V& v) {
        v("currentLevel", currentLevel);
    }
};

enum class Activity { NailPainting = 0, NailPaintRemoving = 1, CuticleRemoving = 4 };
// The 8-bit underlying type limits stored numbers to 0 to 255, which is why the tests expect 300
// and -1 to be refused and 7 to be kept.
enum Panel : std::uint8_t { Once = 0, Always = 1, AutoHide = 2 };

struct Day {
    int saleDay = 0;
    // The default of 5 differs from the 6 in Everything's day, so a test can tell a fresh list
    // element from a field updated in place.
    int totalCustomers = 5;
    friend bool operator==(const Day&, const Day&) = default;
    // Both overloads, as records that are also written from const code declare them.
    template <class V>
    void VisitFields(V& v) {
        v("saleDay", saleDay);
        v("totalCustomers", totalCustomers);
    }
    template <class V>
    void VisitFields(V& v) const {
        v("saleDay", saleDay);
        v("totalCustomers", totalCustomers);
    }
};

// Every supported field type, in an order unlike the alphabet.
struct Everything {
    int count = 3;
    float scale = 0.5f;
    double ratio = 0.25;
    bool unlocked = true;
    std::string name = "Gloss_Red";
    Activity activity = Activity::CuticleRemoving;
    Panel panel = Always;
    Color color{1.0f, 0.5f, 0.25f, 1.0f};
    std::vector<int> layers{0, 7};
    std::vector<std::string> tags{"a", "b"};
    // A vector of bool hands out proxies and not bool references, so reading and writing its
    // elements cannot go through a plain bool reference.
    std::vector<bool> flags{true, false};
    std::vector<Color> palette{{0, 0, 0, 1}};
    Day day{2, 6};
    std::vector<Day> days;
    // Above the 32-bit limit of 4,294,967,295, so a narrower step on the way would show.
    std::int64_t big = 5'000'000'000;

    friend bool operator==(const Everything&, const Everything&) = default;
    template <class V>
    void VisitFields(V& v) {
        v("count", count);
        v("scale", scale);
        v("ratio", ratio);
        v("unlocked", unlocked);
        v("name", name);
        v("activity", activity);
        v("panel", panel);
        v("color", color);
        v("layers", layers);
        v("tags", tags);
        v("flags", flags);
        v("palette", palette);
        v("day", day);
        v("days", days);
        v("big", big);
    }
};

// A record described from outside, the way a type that cannot be changed is given JSON.
struct Outside {
    std::string id;
    int level = 0;
};
// Lives in the same namespace as Outside so that argument lookup can find it. The key ID differs
// from the member name id, as the key is whatever text is passed here.
template <class V>
void VisitFields(Outside& o, V& v) {
    v("ID", o.id);
    v("level", o.level);
}

TEST(JsonRecord, ProgressRecordTextIsExact) {
    ProgressRecord record;
    record.currentLevel = 12;
    EXPECT_EQ(ToJsonText(record), R"({"currentLevel":12})");
    // ProgressRecord has just the non-const VisitFields, so this also checks that ToJson accepts a
    // const record of such a type.
    const ProgressRecord& constRecord = record;
    EXPECT_EQ(ToJson(constRecord)["currentLevel"], 12);
}

TEST(JsonRecord, AllFieldTypesInVisitOrder) {
    const Everything record;
    EXPECT_EQ(ToJsonText(record),
              R"({"count":3,"scale":0.5,"ratio":0.25,"unlocked":true,"name":"Gloss_Red",)"
              R"("activity":4,"panel":1,"color":{"r":1.0,"g":0.5,"b":0.25,"a":1.0},)"
              R"("layers":[0,7],"tags":["a","b"],"flags":[true,false],)"
              R"("palette":[{"r":0.0,"g":0.0,"b":0.0,"a":1.0}],"day":{"saleDay":2,"totalCustomers":6},)"
              R"("days":[],"big":5000000000})");
}

TEST(JsonRecord, FloatsAreWrittenShortAndReadBackExactly) {
    struct Case {
        float value;
        const char* text;
    };
    // A float widened to double would print 0.1 as 0.10000000149011612; the texts here are short
    // forms that still read back to the same float. 16777216 is written with .0, so it stays a
    // floating-point number in the text.
    const Case cases[] = {{0.1f, "0.1"}, {1.0f / 3.0f, "0.33333334"}, {-2.5f, "-2.5"},
                          {16777216.0f, "16777216.0"}, {1e-30f, "1e-30"}};
    for (const Case& c : cases) {
        Everything record;
        record.scale = c.value;
        const std::string text = ToJsonText(record);
        // The closing comma makes the match cover the whole number, so a longer 0.10000000149 does
        // not pass for 0.1.
        EXPECT_NE(text.find(std::string("\"scale\":") + c.text + ","), std::string::npos) << text;
        Everything back;
        back.scale = 99.0f;
        ASSERT_TRUE(OverwriteFromJsonText(back, text));
        EXPECT_EQ(back.scale, c.value);
    }
}

TEST(JsonRecord, RoundTripRestoresEveryField) {
    Everything original;
    original.count = -40;
    original.scale = 0.125f;
    original.ratio = 1e-9;
    original.unlocked = false;
    // Quotes, a backslash, characters of several bytes and a newline all have to survive escaping.
    original.name = "Pastel \"Pink\" \\ 粉红 💅\n";
    original.activity = Activity::NailPaintRemoving;
    original.panel = AutoHide;
    original.color = {0.2f, 0.4f, 0.6f, 0.8f};
    // Must replace the default 0 and 7 in the restored record, not be taken as missing.
    original.layers = {};
    original.tags = {"", "x y"};
    original.flags = {false, false, true};
    original.palette = {{1, 0, 0, 1}, {0, 1, 0, 0.5f}};
    original.day = {9, 3};
    original.days = {{1, 5}, {2, 4}};
    original.big = -7;

    Everything restored;
    // A successful read has to clear what was left here before.
    std::string error = "stale";
    ASSERT_TRUE(OverwriteFromJsonText(restored, ToJsonText(original), &error)) << error;
    EXPECT_EQ(error, "");
    EXPECT_EQ(restored, original);
    // Through a nlohmann::json value too (members sorted there, which must not matter).
    Everything viaPlainJson;
    ASSERT_TRUE(OverwriteFromJson(viaPlainJson, nlohmann::json(ToJson(original))));
    EXPECT_EQ(viaPlainJson, original);
}

TEST(JsonRecord, FreeFunctionRecordsWork) {
    Outside o{"Bow_01", 30};
    EXPECT_EQ(ToJsonText(o), R"({"ID":"Bow_01","level":30})");
    Outside back;
    ASSERT_TRUE(OverwriteFromJsonText(back, R"({"level":31})"));
    EXPECT_EQ(back.level, 31);
    EXPECT_EQ(back.id, "");
}

TEST(JsonRecord, OnlyFieldsPresentAreOverwritten) {
    struct Case {
        const char* text;
        // Applies to a default record the changes the text should make; the loop then compares
        // whole records, so an unwanted change elsewhere fails too.
        void (*expect)(Everything&);
    };
    const Case cases[] = {
        {R"({})", [](Everything&) {}},
        {R"({"currentLevel":12,"unknown":[1,2]})", [](Everything&) {}},
        {R"({"count":8})", [](Everything& e) { e.count = 8; }},
        {R"({"day":{"totalCustomers":9}})", [](Everything& e) { e.day.totalCustomers = 9; }},
        {R"({"color":{"a":0.5}})", [](Everything& e) { e.color.a = 0.5f; }},
        {R"({"layers":[]})", [](Everything& e) { e.layers.clear(); }},
        // List elements start from a default element, then take the members given.
        {R"({"days":[{"saleDay":4}]})", [](Everything& e) { e.days = {{4, 5}}; }},
        {R"({"scale":2,"ratio":3})", [](Everything& e) { e.scale = 2.0f; e.ratio = 3.0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Everything record;
        Everything expected;
        c.expect(expected);
        std::string error;
        EXPECT_TRUE(OverwriteFromJsonText(record, c.text, &error)) << error;
        EXPECT_EQ(record, expected);
    }
}

TEST(JsonRecord, StoredProgressWithoutTheFieldLeavesItUnchanged) {
    ProgressRecord record;
    record.currentLevel = 7;
    EXPECT_TRUE(OverwriteFromJsonText(record, R"({"somethingElse":3})"));
    EXPECT_EQ(record.currentLevel, 7);
}

TEST(JsonRecord, WrongTypesKeepTheOldValueAreReportedAndTheRestIsApplied) {
    struct Case {
        const char* text;
        const char* problem;
        // What the record looks like afterwards, starting from a default one.
        void (*expect)(Everything&);
    };
    // The valid name comes after the bad field in those texts, showing that reading goes on. The
    // lambda captures nothing, so it converts to the function pointer in Case.
    auto named = [](Everything& e) { e.name = "applied"; };
    // Numbers are not bent to fit: 8.5 is not cut to 8, 3000000000 exceeds the int limit of
    // 2147483647, and 1e300 fits a double but not a float. A list is replaced whole or not at all,
    // so one bad element leaves layers at 0 and 7, while an object keeps its good members, as
    // color.g shows. Several problems are joined with a semicolon.
    const Case cases[] = {
        {R"({"count":"8","name":"applied"})", "count: expected an integer, found string", named},
        {R"({"count":8.5,"name":"applied"})", "count: expected an integer, found number", named},
        {R"({"count":3000000000,"name":"applied"})", "count: integer 3000000000 is out of range", named},
        {R"({"count":null,"name":"applied"})", "count: expected an integer, found null", named},
        {R"({"panel":300,"name":"applied"})", "panel: integer 300 is out of range", named},
        {R"({"panel":-1,"name":"applied"})", "panel: integer -1 is out of range", named},
        {R"({"unlocked":1,"name":"applied"})", "unlocked: expected true or false, found number", named},
        {R"({"scale":"big","name":"applied"})", "scale: expected a number, found string", named},
        {R"({"scale":1e300,"name":"applied"})", "scale: number 1e+300 is out of range", named},
        {R"({"color":[1,0,0,1],"name":"applied"})", "color: expected an object, found array", named},
        {R"({"color":{"r":"red","g":0.75},"name":"applied"})", "color.r: expected a number, found string",
         [](Everything& e) { e.name = "applied"; e.color.g = 0.75f; }},
        {R"({"layers":[1,"two",3],"name":"applied"})", "layers[1]: expected an integer, found string", named},
        {R"({"layers":{"0":1},"name":"applied"})", "layers: expected a list, found object", named},
        {R"({"days":[{"saleDay":1},{"saleDay":false}],"name":"applied"})",
         "days[1].saleDay: expected an integer, found boolean", named},
        {R"({"name":5,"count":8})", "name: expected a text, found number", [](Everything& e) { e.count = 8; }},
        {R"({"count":"x","unlocked":"y","ratio":0.5})",
         "count: expected an integer, found string; unlocked: expected true or false, found string",
         [](Everything& e) { e.ratio = 0.5; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Everything record;
        Everything expected;
        c.expect(expected);
        std::string error;
        // False means that something was refused, not that nothing was written.
        EXPECT_FALSE(OverwriteFromJsonText(record, c.text, &error));
        EXPECT_EQ(error, c.problem);
        EXPECT_EQ(record, expected);
    }
}

TEST(JsonRecord, EnumsAreNumbersAndAnyNumberReadsBack) {
    Everything record;
    // Remote values outside the declared enumerators are kept as they come.
    ASSERT_TRUE(OverwriteFromJsonText(record, R"({"activity":42,"panel":7})"));
    EXPECT_EQ(static_cast<int>(record.activity), 42);
    EXPECT_EQ(static_cast<int>(record.panel), 7);
    const std::string text = ToJsonText(record);
    EXPECT_NE(text.find(R"("activity":42,"panel":7,)"), std::string::npos) << text;
}

TEST(JsonRecord, MalformedTextChangesNothing) {
    // Some of these hold a valid count of 8 before the fault, so they would fail the check if
    // fields were written while parsing is still going on. The list [1,2], 12, null and the quoted
    // text are valid JSON, refused because a record needs an object.
    const char* cases[] = {
        "",
        "{",
        R"({"count":})",
        R"({"count":8,})",
        R"({"count":8} trailing)",
        "{'count':8}",
        "{\"count\":8,\n\"name\":}",
        "[1,2]",
        "12",
        "null",
        R"("text")",
        R"({"count":1E400})",  // too large for a double: the parser throws out_of_range
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        Everything record;
        std::string error;
        EXPECT_FALSE(OverwriteFromJsonText(record, text, &error));
        EXPECT_EQ(record, Everything());
        EXPECT_FALSE(error.empty());
        // The message must stay on one line and leave out the parser library's own prefix.
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_EQ(error.find("[json.exception"), std::string::npos) << error;
    }
    std::string error;
    Everything record;
    EXPECT_FALSE(OverwriteFromJsonText(record, "{\"count\":8,\n\"name\":}", &error));
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    EXPECT_FALSE(OverwriteFromJsonText(record, "[1,2]", &error));
    EXPECT_EQ(error, "(top level): expected an object, found array");
}

TEST(JsonRecord, InvalidUtf8InTextIsReplacedNotFatal) {
    Everything record;
    // The byte 0xFF cannot occur in valid UTF-8. The writer puts U+FFFD, the bytes EF BF BD, in
    // its place and keeps the rest of the text.
    record.name = "bad \xff byte";
    const std::string text = ToJsonText(record);
    EXPECT_NE(text.find("\"name\":\"bad \xEF\xBF\xBD byte\""), std::string::npos) << text;
}

}  // namespace
}  // namespace np
