// The one reader of hand-written JSON: every number within its range, every complaint one line
// naming the file and the JSON path.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <string_view>

#include "platform/json/json_node.h"

namespace {

using nlohmann::json;
using np::JsonFields;
using np::JsonNode;
using np::NumberRange;

// The message a read throws, or "" when it reads cleanly.
std::string ProblemOf(const std::function<void()>& read) {
    // Only JsonError becomes text; an exception of another type escapes and fails the test, so a
    // read can't pass by throwing the wrong thing.
    try {
        read();
    } catch (const np::JsonError& error) {
        return error.what();
    }
    return "";
}

TEST(JsonNode, NumbersOutsideTheirRangeAreRefusedWithTheNumberFound) {
    const double inf = std::numeric_limits<double>::infinity();
    // The rows at the limits fix which ends belong to a range: kUnitRange takes both 0 and 1,
    // while Positive(10) refuses 0 and takes 10. Infinity and NaN are refused even by a very wide
    // range, and are spelled out in the message.
    const struct {
        json value;
        NumberRange range;
        std::string problem;  // "" when the number is read
    } cases[] = {
        {0, np::kUnitRange, ""},
        {1.0, np::kUnitRange, ""},
        {7, np::kUnitRange, "a.json: $.x: expected a number from 0 to 1, got 7"},
        {-0.25, np::kUnitRange, "a.json: $.x: expected a number from 0 to 1, got -0.25"},
        {0, np::Positive(10), "a.json: $.x: expected a number above 0 up to 10, got 0"},
        {10, np::Positive(10), ""},
        {inf, NumberRange{-1e300, 1e300}, "a.json: $.x: expected a number from -1e+300 to 1e+300, got infinity"},
        {-inf, NumberRange{-10, 10}, "a.json: $.x: expected a number from -10 to 10, got -infinity"},
        {std::nan(""), NumberRange{-10, 10}, "a.json: $.x: expected a number from -10 to 10, got NaN"},
        {"3", NumberRange{-10, 10}, "a.json: $.x: expected a number from -10 to 10, got a text"},
        {json::array(), NumberRange{-10, 10}, "a.json: $.x: expected a number from -10 to 10, got a list"},
    };
    for (const auto& c : cases) {
        // JSON has no spelling for infinity or NaN, so those rows show up as null in the trace.
        SCOPED_TRACE(c.value.dump());
        const JsonNode node(c.value, "a.json", "$.x");
        // Starts at a value that no accepted row holds, so a read that returned without a result
        // would be noticed.
        float read = -1;
        EXPECT_EQ(ProblemOf([&] { read = node.Float(c.range); }), c.problem);
        if (c.problem.empty()) {
            EXPECT_FLOAT_EQ(read, c.value.get<float>());
        }
    }
}

TEST(JsonNode, IntegersAreWholeAndInRangeEvenPastSixtyFourBits) {
    // The type decides, not just the value: 2.0 is whole but stored as floating point, so it is
    // refused. The two 64-bit extremes must appear unchanged in the message; narrowed to int
    // first, the largest unsigned value would typically be reported as -1.
    const struct {
        json value;
        std::string problem;
    } cases[] = {
        {1, ""},
        {100, ""},
        {0, "a.json: $.n: expected an integer from 1 to 100, got 0"},
        {-5, "a.json: $.n: expected an integer from 1 to 100, got -5"},
        {std::numeric_limits<unsigned long long>::max(), "a.json: $.n: expected an integer from 1 to 100, got 18446744073709551615"},
        {std::numeric_limits<long long>::min(), "a.json: $.n: expected an integer from 1 to 100, got -9223372036854775808"},
        {2.0, "a.json: $.n: expected an integer from 1 to 100, got a number"},
        {true, "a.json: $.n: expected an integer from 1 to 100, got true or false"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.dump());
        const JsonNode node(c.value, "a.json", "$.n");
        EXPECT_EQ(ProblemOf([&] { node.Int(1, 100); }), c.problem);
    }
}

TEST(JsonNode, EnumerationsByNameOrNumberAndNothingElse) {
    // The numbers leave a gap on purpose: 2 lies between Soft and Loud but belongs to neither, so
    // a check against the lowest and highest value would wrongly accept it.
    enum class Tone { Soft = 0, Loud = 3 };
    struct Entry {
        Tone value;
        std::string_view name;
    };
    constexpr std::array<Entry, 2> kTones{{{Tone::Soft, "Soft"}, {Tone::Loud, "Loud"}}};
    const json byName = "Loud", byNumber = 3, unknown = "Quiet", outside = 2, huge = std::numeric_limits<unsigned long long>::max();
    EXPECT_EQ(JsonNode(byName, "t.json", "$.tone").Enum(kTones, "tone"), Tone::Loud);
    EXPECT_EQ(JsonNode(byNumber, "t.json", "$.tone").Enum(kTones, "tone"), Tone::Loud);
    EXPECT_EQ(ProblemOf([&] { JsonNode(unknown, "t.json", "$.tone").Enum(kTones, "tone"); }),
              "t.json: $.tone: unknown tone \"Quiet\"");
    EXPECT_EQ(ProblemOf([&] { JsonNode(outside, "t.json", "$.tone").Enum(kTones, "tone"); }),
              "t.json: $.tone: tone 2 is out of range");
    // A number too large for a signed 64-bit integer must be refused with its own digits, not
    // wrapped round into some other value.
    EXPECT_EQ(ProblemOf([&] { JsonNode(huge, "t.json", "$.tone").Enum(kTones, "tone"); }),
              "t.json: $.tone: tone 18446744073709551615 is out of range");
}

TEST(JsonNode, PathsNameEveryStepAndQuoteKeysThatAreNotPlainWords) {
    // The key holds a dot, which unquoted would read as two steps of the path. The "x" at the end
    // of size is a second mistake, placed after the first.
    const json doc = json::parse(R"({"models": {"Tool.Brush": {"parts": [{"size": [1, 2, "x"]}]}}})");
    const JsonNode root(doc, "m.json", "$");
    const JsonNode part = root.Field("models").Members()[0].second.Field("parts").Items()[0];
    // Elements are checked in order: 1 is within the range, 2 at index 1 is not, and the read
    // stops there without mentioning the "x".
    EXPECT_EQ(ProblemOf([&] { part.Field("size").Vec3(np::kUnitRange); }),
              "m.json: $.models[\"Tool.Brush\"].parts[0].size[1]: expected a number from 0 to 1, got 2");
    EXPECT_EQ(ProblemOf([&] { part.Field("colour"); }), "m.json: $.models[\"Tool.Brush\"].parts[0].colour: missing field");
    // The list names the fields that are allowed. The complaint is about the stray size, not about
    // shape being absent.
    EXPECT_EQ(ProblemOf([&] { part.ExpectObject({"shape"}); }), "m.json: $.models[\"Tool.Brush\"].parts[0].size: unknown field");
    EXPECT_EQ(ProblemOf([&] { root.Field("models").Items(); }), "m.json: $.models: expected a list, got an object");
}

TEST(JsonNode, TextIsParsedOrNamedMalformedOnOneLine) {
    EXPECT_EQ(np::ParseJsonText(R"({"a": 1})", "x.json")["a"], 1);
    const std::string problem = ProblemOf([] { np::ParseJsonText("{\"a\":\n\n", "x.json"); });
    // Searching backwards from position 0 can match only at the start, so this tests a prefix and
    // leaves the rest of the parser's wording open.
    EXPECT_EQ(problem.rfind("x.json: $: malformed JSON: parse error at line 3, column 1", 0), 0u) << problem;
    EXPECT_EQ(problem.find('\n'), std::string::npos) << problem;
    // The number is well formed but beyond the range of a double, which the parser reports as an
    // error of another kind; it must still come out as malformed JSON.
    EXPECT_EQ(ProblemOf([] { np::ParseJsonText("[1e400]", "x.json"); }).rfind("x.json: $: malformed JSON: ", 0), 0u);
    // The first path is the one opened, the second the name used in messages.
    EXPECT_EQ(ProblemOf([] { np::ReadJsonFile("/nonexistent/x.json", "content/x.json"); }), "content/x.json: $: file not found");
    // Reading a value goes as deep as it is nested, on the stack: a hundred levels is plenty.
    const auto nested = [](int depth) { return std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']'); };
    // The limit itself is still accepted. The 100000 levels below must end in a message instead of
    // exhausting the stack.
    EXPECT_EQ(ProblemOf([&] { np::ParseJsonText(nested(np::kMaxJsonDepth), "x.json"); }), "");
    EXPECT_EQ(ProblemOf([&] { np::ParseJsonText(nested(100000), "x.json"); }),
              "x.json: $: lists and objects nested more than 100 deep");
}

TEST(JsonFields, ReadsFieldsWithDefaultsAndRefusesTheOnesNobodyRead) {
    const json object = json::parse(R"({"size": 2, "points": [[1, 2], [3, 4, 5]], "tint": "#FF000080", "_note": "kept", "sise": 1})");
    JsonFields fields(object, "p.json", "$.params");
    EXPECT_EQ(fields.Vec2("size", {}, NumberRange{0, 10}), glm::vec2(2.0f)) << "one number for both";
    EXPECT_EQ(fields.Float("missing", 0.5f, np::kUnitRange), 0.5f);
    const auto points = fields.Vec3List("points", NumberRange{-10, 10});
    ASSERT_EQ(points.size(), 2u);
    // A point with two numbers gets 0 for z, while the three-number point beside it keeps its own.
    EXPECT_EQ(points[0], glm::vec3(1, 2, 0));
    EXPECT_EQ(points[1], glm::vec3(3, 4, 5));
    const np::Color tint = fields.ColorValue("tint", {});
    EXPECT_FLOAT_EQ(tint.r, 1.0f);
    // The last pair of hex digits is alpha: 80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(tint.a, 128.0f / 255.0f, 1e-6f);
    // Finish comes after the reads because it judges by what they asked for. Size, points and tint
    // were read, so the misspelled sise is named; _note was not read either, but its leading
    // underscore exempts it.
    EXPECT_EQ(ProblemOf([&] { fields.Finish(); }), "p.json: $.params.sise: unknown field");
    // A single number standing for all three components is reported under the field's own path,
    // without an index.
    EXPECT_EQ(ProblemOf([&] { JsonFields other(object, "p.json", "$.params"); other.Vec3("size", {}, NumberRange{0, 1}); }),
              "p.json: $.params.size: expected a number from 0 to 1, got 2");
    const json notObject = 3;
    // The constructor itself refuses a value that isn't an object, before a field is asked for.
    EXPECT_EQ(ProblemOf([&] { JsonFields bad(notObject, "p.json", "$.params"); }), "p.json: $.params: expected an object, got an integer");
}

}  // namespace
