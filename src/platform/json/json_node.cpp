/*
 * Loads JSON and reads typed, range-checked values from it, turning a bad value into a one-line
 * JsonError that names file, path and problem. Text enters through ReadJsonFile or ParseJsonText;
 * JsonNode then walks the tree and extends a path such as $.items[2] at each step, so a failure
 * can say where it happened. JsonFields builds on JsonNode for objects with optional settings: its
 * getters note the keys they find, and Finish rejects the keys that were not asked for. Finish
 * therefore has to come after the getters.
 */
#include "platform/json/json_node.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

namespace np {

namespace {

// The 1e15 bound keeps the cast to long long in range and the digits exact, since a double holds
// whole numbers exactly up to 2^53, about 9e15. So 2.0 gives "2", 0.25 gives "0.25", and 1e15
// itself falls through to the shortest form.
std::string NumberText(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "infinity" : "-infinity";
    // Whole numbers as written ("1000000", not "1e+06"), others in their shortest form.
    if (value == std::floor(value) && std::abs(value) < 1e15) return std::to_string(static_cast<long long>(value));
    char text[32];
    // The shortest form of a double needs at most 24 characters, so the buffer is large enough and
    // the error code is not looked at.
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// What the messages say was found: the number itself, or the kind of value.
std::string Got(const nlohmann::json& value) {
    // Floats must be tested first, because is_number is true for them as well; the next line is
    // then left with integers, which dump as plain digits.
    if (value.is_number_float()) return NumberText(value.get<double>());
    if (value.is_number()) return value.dump();
    return JsonKindName(value);
}

// "#RRGGBB" or "#RRGGBBAA".
bool ParseHexColor(const std::string& text, Color& out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    // Alpha starts at 1, so the six-digit form gives an opaque colour.
    float channels[4] = {0, 0, 0, 1};
    for (std::size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
        unsigned byte = 0;
        const auto result = std::from_chars(text.data() + i, text.data() + i + 2, byte, 16);
        // from_chars may stop early without an error: for "1G" it reads 1 and stops at the G.
        // Comparing the end pointer catches that case.
        if (result.ec != std::errc() || result.ptr != text.data() + i + 2) return false;
        // Scales a byte to 0..1: "80" is 128, which becomes about 0.502.
        channels[c] = static_cast<float>(byte) / 255.0f;
    }
    // Written after every digit pair has parsed, so a failed call leaves out untouched.
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

std::string StripLibraryTag(std::string reason) {
    // nlohmann's "[json.exception.parse_error.101] parse error at line 1, column 2: ..." keeps
    // its line and column and loses the tag; a newline quoted from the input becomes a space.
    if (auto tag = reason.find("] "); reason.rfind("[json.exception", 0) == 0 && tag != std::string::npos)
        reason.erase(0, tag + 2);
    std::replace_if(reason.begin(), reason.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    return reason;
}

}  // namespace

bool NumberRange::Contains(double value) const {
    // NaN and infinity are refused whatever the bounds are.
    if (!std::isfinite(value)) return false;
    // aboveMin makes the lower bound exclusive: from 0 to 1 with it set, 0 fails while 1 still
    // passes.
    return (aboveMin ? value > min : value >= min) && value <= max;
}

std::string NumberRange::Describe() const {
    return aboveMin ? "above " + NumberText(min) + " up to " + NumberText(max)
                    : "from " + NumberText(min) + " to " + NumberText(max);
}

// With parent $.a, the key b_1 gives $.a.b_1 and the key "my key" gives $.a["my key"]. An empty
// key takes the bracket form too, so it stays visible in the message.
std::string JsonPathKey(const std::string& parent, std::string_view key) {
    bool plain = !key.empty();
    // isalnum is undefined for negative values, which bytes of non-ASCII text can be where char is
    // signed; hence the cast.
    for (char c : key) plain = plain && (std::isalnum(static_cast<unsigned char>(c)) || c == '_');
    if (plain) return parent + "." + std::string(key);
    return parent + "[\"" + std::string(key) + "\"]";
}

std::string JsonPathIndex(const std::string& parent, std::size_t index) {
    return parent + "[" + std::to_string(index) + "]";
}

// Does not return. Callers rely on that and go on to use a value without a second check, as Field
// does when it dereferences its optional.
void FailJson(const std::string& file, const std::string& path, const std::string& message) {
    std::string line = file + ": " + path + ": " + message;
    // Keys and texts quoted from the input may hold line breaks; replacing them keeps the error on
    // one line.
    std::replace_if(line.begin(), line.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    throw JsonError(line);
}

std::string JsonKindName(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null: return "null";
        case nlohmann::json::value_t::object: return "an object";
        case nlohmann::json::value_t::array: return "a list";
        case nlohmann::json::value_t::string: return "a text";
        case nlohmann::json::value_t::boolean: return "true or false";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned: return "an integer";
        case nlohmann::json::value_t::number_float: return "a number";
        default: return "a " + std::string(value.type_name());
    }
}

nlohmann::json ParseJsonText(const std::string& text, const std::string& label) {
    // Copying and reading a value goes as deep as its nesting, on the stack.
    const auto limitDepth = [&](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
        // Throwing from the callback stops the parse here, before the deeper levels are built.
        if (depth > kMaxJsonDepth)
            FailJson(label, "$", "lists and objects nested more than " + std::to_string(kMaxJsonDepth) + " deep");
        // Returning false would make the parser drop the value instead of keeping it.
        return true;
    };
    try {
        return nlohmann::json::parse(text, limitDepth);
    } catch (const nlohmann::json::exception& e) {
        // Syntax errors, and numbers too large for a double.
        FailJson(label, "$", "malformed JSON: " + StripLibraryTag(e.what()));
    }
}

nlohmann::json ReadJsonFile(const std::string& fullPath, const std::string& label) {
    std::error_code ec;
    // With the error code passed in, the check does not throw: a missing path, a directory and a
    // failed status query all end up here as "file not found".
    if (!std::filesystem::is_regular_file(fullPath, ec)) FailJson(label, "$", "file not found");
    // Binary mode hands the parser the bytes as stored, with no newline translation.
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) FailJson(label, "$", "cannot open the file");
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The iterators stop the same way at the end of the file and on a read error, so the stream
    // has to be asked which it was.
    if (in.bad()) FailJson(label, "$", "cannot read the file");
    return ParseJsonText(text, label);
}

void JsonNode::Fail(const std::string& message) const { FailJson(file_, path_, message); }

void JsonNode::FailType(std::string_view expected) const {
    Fail("expected " + std::string(expected) + ", got " + JsonKindName(*value_));
}

void JsonNode::ExpectObject(std::initializer_list<std::string_view> known) const {
    if (!value_->is_object()) FailType("an object");
    for (const auto& [key, child] : value_->items()) {
        // Keys starting with an underscore are let through, so an entry such as "_note" can sit
        // beside the real fields.
        if (!key.empty() && key.front() == '_') continue;
        if (std::find(known.begin(), known.end(), key) == known.end())
            JsonNode(child, file_, JsonPathKey(path_, key)).Fail("unknown field");
    }
}

// The error carries the path of the absent field itself, not of the object that lacks it.
JsonNode JsonNode::Field(std::string_view key) const {
    auto field = OptionalField(key);
    if (!field) FailJson(file_, JsonPathKey(path_, key), "missing field");
    return *field;
}

// A field set to null counts as present: it comes back as a node, and a typed read such as Number
// then fails on it.
std::optional<JsonNode> JsonNode::OptionalField(std::string_view key) const {
    if (!value_->is_object()) FailType("an object");
    auto it = value_->find(key);
    if (it == value_->end()) return std::nullopt;
    return JsonNode(*it, file_, JsonPathKey(path_, key));
}

std::vector<JsonNode> JsonNode::Items() const {
    if (!value_->is_array()) FailType("a list");
    std::vector<JsonNode> items;
    items.reserve(value_->size());
    for (std::size_t i = 0; i < value_->size(); ++i) items.emplace_back((*value_)[i], file_, JsonPathIndex(path_, i));
    return items;
}

// nlohmann::json keeps object keys sorted, so members come in key order and not in the order of
// the text.
std::vector<std::pair<std::string, JsonNode>> JsonNode::Members() const {
    if (!value_->is_object()) FailType("an object");
    std::vector<std::pair<std::string, JsonNode>> members;
    for (auto it = value_->begin(); it != value_->end(); ++it)
        members.emplace_back(it.key(), JsonNode(*it, file_, JsonPathKey(path_, it.key())));
    return members;
}

std::string JsonNode::String() const {
    if (!value_->is_string()) FailType("a text");
    return value_->get<std::string>();
}

std::string JsonNode::NonEmptyString() const {
    std::string text = String();
    // Only the length is tested, so a text of spaces passes.
    if (text.empty()) Fail("must not be empty");
    return text;
}

bool JsonNode::Bool() const {
    if (!value_->is_boolean()) FailType("true or false");
    return value_->get<bool>();
}

// A value of the wrong kind is reported by its kind and one out of range by its number: 5 in a
// range of 0 to 1 gives "expected a number from 0 to 1, got 5".
double JsonNode::Number(const NumberRange& range) const {
    const std::string expected = "a number " + range.Describe();
    if (!value_->is_number()) FailType(expected);
    const double number = value_->get<double>();
    if (!range.Contains(number)) Fail("expected " + expected + ", got " + Got(*value_));
    return number;
}

float JsonNode::Float(const NumberRange& range) const {
    // Ranges stay within a float's, so the narrowing keeps the number finite.
    return static_cast<float>(Number(range));
}

int JsonNode::Int(int min, int max) const {
    const auto expected = [&] { return "an integer from " + std::to_string(min) + " to " + std::to_string(max); };
    // Goes by how the number was written: 2 passes, while 2.0 is stored as a float and is refused.
    if (!value_->is_number_integer()) FailType(expected());
    // An unsigned value above the long long maximum would wrap when converted:
    // 18446744073709551615 would turn into -1 and could pass the range test.
    const bool huge = value_->is_number_unsigned() &&
                      value_->get<unsigned long long>() > static_cast<unsigned long long>(std::numeric_limits<long long>::max());
    // The 0 merely fills the variable; the next line fails on huge before it could be returned.
    const long long number = huge ? 0 : value_->get<long long>();
    if (huge || number < min || number > max) Fail("expected " + expected() + ", got " + value_->dump());
    return static_cast<int>(number);
}

glm::vec2 JsonNode::Vec2(const NumberRange& range) const {
    if (!value_->is_array() || value_->size() != 2) FailType("[x, y]");
    const auto items = Items();
    return {items[0].Float(range), items[1].Float(range)};
}

glm::vec3 JsonNode::Vec3(const NumberRange& range) const {
    if (!value_->is_array()) FailType("[x, y, z]");
    // A list of the wrong length gets its own message with the count, since FailType would just
    // say "a list".
    if (value_->size() != 3) Fail("expected [x, y, z], got " + std::to_string(value_->size()) + " numbers");
    const auto items = Items();
    // Reading through the items puts the index in the path, so a bad y is reported at [1].
    return {items[0].Float(range), items[1].Float(range), items[2].Float(range)};
}

Color JsonNode::ColorValue() const {
    if (value_->is_string()) {
        Color color;
        const std::string text = String();
        if (!ParseHexColor(text, color)) Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + text + "\"");
        return color;
    }
    if (!value_->is_array()) FailType("a colour \"#RRGGBB\" or [r, g, b(, a)] from 0 to 1");
    if (value_->size() != 3 && value_->size() != 4)
        Fail("expected a colour [r, g, b] or [r, g, b, a], got " + std::to_string(value_->size()) + " numbers");
    // As with hex colours, alpha stays 1 when three channels are given.
    float channels[4] = {0, 0, 0, 1};
    const auto items = Items();
    // List channels are already fractions and are held to kUnitRange, unlike the hex form, whose
    // bytes are scaled.
    for (std::size_t i = 0; i < items.size(); ++i) channels[i] = items[i].Float(kUnitRange);
    return {channels[0], channels[1], channels[2], channels[3]};
}

JsonFields::JsonFields(const nlohmann::json& object, std::string file, std::string path)
    : node_(object, std::move(file), std::move(path)) {
    // Null is accepted and acts as an object without fields: getters with a fallback return it,
    // and Finish has nothing to reject.
    if (!object.is_null() && !object.is_object()) node_.FailType("an object");
}

void JsonFields::Fail(std::string_view key, const std::string& message) const {
    FailJson(file(), JsonPathKey(path(), key), message);
}

void JsonFields::FailHere(const std::string& message) const { node_.Fail(message); }

// Does not mark the key as used, so a key that is tested here and never read still fails in
// Finish.
bool JsonFields::Has(std::string_view key) const { return node_.value().is_object() && node_.value().contains(key); }

// The shared lookup behind Node and Raw, and through Node behind the typed getters. Finding a key
// records it in used_, once, which is what Finish compares against.
const nlohmann::json* JsonFields::Get(std::string_view key) {
    const nlohmann::json& object = node_.value();
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    if (it == object.end()) return nullptr;
    if (std::find(used_.begin(), used_.end(), key) == used_.end()) used_.emplace_back(key);
    return &*it;
}

std::optional<JsonNode> JsonFields::Node(std::string_view key) {
    const nlohmann::json* value = Get(key);
    if (!value) return std::nullopt;
    return JsonNode(*value, file(), JsonPathKey(path(), key));
}

// Hands back a copy with no check of its kind, and the key counts as used.
std::optional<nlohmann::json> JsonFields::Raw(std::string_view key) {
    const nlohmann::json* value = Get(key);
    if (!value) return std::nullopt;
    return *value;
}

// The fallback is returned as given, without a range check. It stands in for an absent key; an
// explicit null is an error.
float JsonFields::Float(std::string_view key, float fallback, const NumberRange& range) {
    auto field = Node(key);
    return field ? field->Float(range) : fallback;
}

int JsonFields::Int(std::string_view key, int fallback, int min, int max) {
    auto field = Node(key);
    return field ? field->Int(min, max) : fallback;
}

bool JsonFields::Bool(std::string_view key, bool fallback) {
    auto field = Node(key);
    return field ? field->Bool() : fallback;
}

std::string JsonFields::String(std::string_view key, const std::string& fallback) {
    auto field = Node(key);
    return field ? field->String() : fallback;
}

glm::vec2 JsonFields::Vec2(std::string_view key, glm::vec2 fallback, const NumberRange& range) {
    auto field = Node(key);
    if (!field) return fallback;
    // One number fills both components: 2 gives (2, 2).
    if (field->value().is_number()) return glm::vec2(field->Float(range));
    // Checked here and not left to Node's Vec2, so the message names both accepted forms.
    if (!field->value().is_array() || field->value().size() != 2) field->FailType("[x, y] or a number");
    return field->Vec2(range);
}

glm::vec3 JsonFields::Vec3(std::string_view key, glm::vec3 fallback, const NumberRange& range) {
    auto field = Node(key);
    if (!field) return fallback;
    // One number fills all three components: 2 gives (2, 2, 2).
    if (field->value().is_number()) return glm::vec3(field->Float(range));
    if (!field->value().is_array() || field->value().size() != 3) field->FailType("[x, y, z] or a number");
    return field->Vec3(range);
}

Color JsonFields::ColorValue(std::string_view key, Color fallback) {
    auto field = Node(key);
    return field ? field->ColorValue() : fallback;
}

std::vector<Color> JsonFields::Colors(std::string_view key, const std::vector<Color>& fallback) {
    auto field = Node(key);
    if (!field) return fallback;
    // An empty list is an error and does not select the fallback, so the result is empty only when
    // the key is absent and the fallback is empty.
    if (!field->value().is_array() || field->value().empty()) field->FailType("a list of colours");
    std::vector<Color> colors;
    for (const JsonNode& item : field->Items()) colors.push_back(item.ColorValue());
    return colors;
}

std::vector<float> JsonFields::Floats(std::string_view key, const std::vector<float>& fallback, const NumberRange& range) {
    auto field = Node(key);
    if (!field) return fallback;
    // A lone number becomes a list of one: 3 gives {3}.
    if (field->value().is_number()) return {field->Float(range)};
    if (!field->value().is_array() || field->value().empty()) field->FailType("a number or a list of numbers");
    std::vector<float> numbers;
    for (const JsonNode& item : field->Items()) numbers.push_back(item.Float(range));
    return numbers;
}

// Unlike the getters with a fallback, this one requires its field and at least one point in it.
std::vector<glm::vec3> JsonFields::Vec3List(std::string_view key, const NumberRange& range) {
    auto field = Node(key);
    if (!field) Fail(key, "missing field");
    if (!field->value().is_array() || field->value().empty()) field->FailType("a list of [x, y, z]");
    std::vector<glm::vec3> points;
    for (const JsonNode& item : field->Items()) {
        // Two numbers are a point with z at 0: [1, 2] gives (1, 2, 0). Both forms may be mixed in
        // one list.
        if (item.value().is_array() && item.value().size() == 2) points.emplace_back(item.Vec2(range), 0.0f);
        else if (item.value().is_array() && item.value().size() == 3) points.push_back(item.Vec3(range));
        else item.FailType("[x, y, z] or [x, y]");
    }
    return points;
}

// Call it after the last getter, because a key read later would still be missing from used_ and be
// rejected. It stops at the first unknown key, and underscore keys are exempt as in ExpectObject.
void JsonFields::Finish() const {
    const nlohmann::json& object = node_.value();
    if (!object.is_object()) return;
    for (const auto& [key, value] : object.items()) {
        if (!key.empty() && key.front() == '_') continue;
        if (std::find(used_.begin(), used_.end(), key) == used_.end()) Fail(key, "unknown field");
    }
}

}  // namespace np
