#pragma once

// The one reader of hand-written JSON files (content, animation clips, model recipes).
//
// A JsonNode is a value together with the file and the JSON path it came from, so every
// complaint about it is one line that says where:
//
//     content/customers_new.json: $.customers[3].vip: expected true or false, got a text
//     content/models/tools.json: $.models["Tool.Brush"].params.radius: expected a number above 0 up to 100, got -1
//
// Every number is read with the range it may take; NaN and infinities are never in range.
// Problems throw JsonError; nothing is half-read by the reader itself.

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "platform/math/color.h"

namespace np {

// A problem in a JSON file, already worded as the one line the developer sees.
struct JsonError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The numbers a field may hold: from `min` to `max`, or above `min` when `aboveMin` is set
// (a radius of 0 draws nothing).
struct NumberRange {
    double min = 0.0;
    double max = 0.0;
    bool aboveMin = false;

    bool Contains(double value) const;
    // "from 0 to 1", "above 0 up to 100"
    std::string Describe() const;
};

// A value that must be more than zero, up to `max`.
constexpr NumberRange Positive(double max) { return NumberRange{0.0, max, true}; }
inline constexpr NumberRange kUnitRange{0.0, 1.0};

// The JSON path of a child: `.key`, or `["key"]` when the key is not a plain word; `[index]`.
std::string JsonPathKey(const std::string& parent, std::string_view key);
std::string JsonPathIndex(const std::string& parent, std::size_t index);

// Throws JsonError "file: path: message".
[[noreturn]] void FailJson(const std::string& file, const std::string& path, const std::string& message);

// A value's kind as the messages name it: "a text", "a list", "an integer", ...
std::string JsonKindName(const nlohmann::json& value);

// Hand-written files nest a dozen levels; deeper is refused.
inline constexpr int kMaxJsonDepth = 100;

// Parses `text`; not JSON throws "label: $: malformed JSON: parse error at line L, column C: ...",
// and nesting deeper than kMaxJsonDepth is refused.
nlohmann::json ParseJsonText(const std::string& text, const std::string& label);
// Reads and parses a file: also "file not found", "cannot open the file", "cannot read the file".
nlohmann::json ReadJsonFile(const std::string& fullPath, const std::string& label);

class JsonNode {
public:
    JsonNode(const nlohmann::json& value, std::string file, std::string path)
        : value_(&value), file_(std::move(file)), path_(std::move(path)) {}

    const nlohmann::json& value() const { return *value_; }
    const std::string& file() const { return file_; }
    const std::string& path() const { return path_; }

    [[noreturn]] void Fail(const std::string& message) const;
    // "expected <expected>, got <what this is>"
    [[noreturn]] void FailType(std::string_view expected) const;

    // An object whose fields are all among `known`; fields starting with '_' are authors' notes.
    void ExpectObject(std::initializer_list<std::string_view> known) const;
    JsonNode Field(std::string_view key) const;  // required
    std::optional<JsonNode> OptionalField(std::string_view key) const;
    std::vector<JsonNode> Items() const;  // the elements of a list
    // The members of an object, each with its path.
    std::vector<std::pair<std::string, JsonNode>> Members() const;

    std::string String() const;
    std::string NonEmptyString() const;
    bool Bool() const;
    double Number(const NumberRange& range) const;
    float Float(const NumberRange& range) const;
    int Int(int min, int max) const;
    // [x, y] and [x, y, z], each coordinate in `range`.
    glm::vec2 Vec2(const NumberRange& range) const;
    glm::vec3 Vec3(const NumberRange& range) const;
    // "#RRGGBB", "#RRGGBBAA", [r, g, b] or [r, g, b, a] with channels from 0 to 1.
    Color ColorValue() const;

    // An enumeration given by name or by number, from a table of {value, name} entries;
    // `what` words the complaint ("activity type").
    template <class Table>
    auto Enum(const Table& table, std::string_view what) const -> decltype(table.begin()->value);

private:
    const nlohmann::json* value_;
    std::string file_;
    std::string path_;
};

template <class Table>
auto JsonNode::Enum(const Table& table, std::string_view what) const -> decltype(table.begin()->value) {
    if (value_->is_string()) {
        const auto& name = value_->get_ref<const std::string&>();
        for (const auto& entry : table)
            if (entry.name == name) return entry.value;
        Fail("unknown " + std::string(what) + " \"" + name + "\"");
    }
    if (value_->is_number_integer()) {
        // Past the range of long long the number wraps, and then matches no entry anyway.
        const auto number = value_->get<long long>();
        if (!value_->is_number_unsigned() || number >= 0)
            for (const auto& entry : table)
                if (static_cast<long long>(entry.value) == number) return entry.value;
        Fail(std::string(what) + " " + value_->dump() + " is out of range");
    }
    FailType(std::string(what) + " name or number");
}

// Reads a JSON object field by field, with defaults, and remembers which fields it read so
// that Finish() can reject the rest as unknown (fields starting with '_' are notes). A null
// value reads as an empty object.
class JsonFields {
public:
    JsonFields(const nlohmann::json& object, std::string file, std::string path);

    [[noreturn]] void Fail(std::string_view key, const std::string& message) const;
    [[noreturn]] void FailHere(const std::string& message) const;
    const std::string& file() const { return node_.file(); }
    const std::string& path() const { return node_.path(); }

    bool Has(std::string_view key) const;
    // The field, marked as read; nullopt when absent.
    std::optional<JsonNode> Node(std::string_view key);
    std::optional<nlohmann::json> Raw(std::string_view key);

    float Float(std::string_view key, float fallback, const NumberRange& range);
    int Int(std::string_view key, int fallback, int min, int max);
    bool Bool(std::string_view key, bool fallback);
    std::string String(std::string_view key, const std::string& fallback);
    glm::vec2 Vec2(std::string_view key, glm::vec2 fallback, const NumberRange& range);  // a number n means (n, n)
    glm::vec3 Vec3(std::string_view key, glm::vec3 fallback, const NumberRange& range);  // a number n means (n, n, n)
    Color ColorValue(std::string_view key, Color fallback);
    std::vector<Color> Colors(std::string_view key, const std::vector<Color>& fallback);  // at least one
    // A number, or a list of at least one number.
    std::vector<float> Floats(std::string_view key, const std::vector<float>& fallback, const NumberRange& range);
    // Required, at least one entry; [x, y] means [x, y, 0].
    std::vector<glm::vec3> Vec3List(std::string_view key, const NumberRange& range);

    // Rejects every field not read.
    void Finish() const;

private:
    const nlohmann::json* Get(std::string_view key);

    JsonNode node_;
    std::vector<std::string> used_;
};

}  // namespace np
