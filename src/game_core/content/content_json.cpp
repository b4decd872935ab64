/*
 * Parses a content file and reads typed values from it, wording problems as file, JSON path and
 * reason. Field, OptionalField and Items lead from a node to its children, each step extending the
 * path. Nodes only point at the JSON value and the file label, so both must outlive them.
 */
#include "game_core/content/content_json.h"

#include <filesystem>
#include <fstream>
#include <limits>
#include <iterator>

namespace GameLoop::content_detail {

nlohmann::json ReadJsonFile(const std::string& fullPath, const std::string& label) {
    std::error_code ec;
    // With the error code overload, a path that cannot be examined gives false instead of a
    // filesystem exception. A directory ends up here too.
    if (!std::filesystem::is_regular_file(fullPath, ec)) throw ContentError(label + ": $: file not found");
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) throw ContentError(label + ": $: cannot open the file");
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) throw ContentError(label + ": $: cannot read the file");
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // Syntax errors, and numbers too large for a double. Keep nlohmann's "parse error at line L, column C: ..." and drop its exception tag.
        std::string reason = e.what();
        if (auto tag = reason.find("] "); reason.rfind("[json.exception", 0) == 0 && tag != std::string::npos)
            reason.erase(0, tag + 2);
        throw ContentError(label + ": $: malformed JSON: " + reason);
    }
}

void JsonNode::Fail(const std::string& message) const {
    throw ContentError(*file_ + ": " + path_ + ": " + message);
}

std::string JsonNode::TypeName() const {
    // Must precede the general number test, which is true for integers as well.
    if (value_->is_number_integer()) return "an integer";
    if (value_->is_number()) return "a number";
    switch (value_->type()) {
        case nlohmann::json::value_t::null: return "null";
        case nlohmann::json::value_t::object: return "an object";
        case nlohmann::json::value_t::array: return "an array";
        case nlohmann::json::value_t::string: return "a text";
        case nlohmann::json::value_t::boolean: return "a boolean";
        default: return "a " + std::string(value_->type_name());
    }
}

void JsonNode::FailType(std::string_view expected) const {
    Fail("expected " + std::string(expected) + ", got " + TypeName());
}

void JsonNode::ExpectObject(std::initializer_list<std::string_view> known) const {
    if (!value_->is_object()) FailType("an object");
    for (const auto& [key, child] : value_->items()) {
        // The empty check guards front(); a field with an empty name then counts as unknown.
        if (!key.empty() && key.front() == '_') continue;
        bool isKnown = false;
        for (std::string_view name : known) isKnown = isKnown || name == key;
        if (!isKnown) JsonNode(child, *file_, path_ + "." + key).Fail("unknown field");
    }
}

JsonNode JsonNode::Field(std::string_view key) const {
    auto field = OptionalField(key);
    // There is no child to point at, so a temporary node pairs the parent's value with the missing
    // field's path, for example "$.colors[0].id: missing field". Fail does not return, so the
    // dereference below has a value.
    if (!field) JsonNode(*value_, *file_, path_ + "." + std::string(key)).Fail("missing field");
    return *field;
}

std::optional<JsonNode> JsonNode::OptionalField(std::string_view key) const {
    if (!value_->is_object()) FailType("an object");
    auto it = value_->find(key);
    if (it == value_->end()) return std::nullopt;
    // A field that is present but null is still returned, and then fails in a reader such as
    // String.
    return JsonNode(*it, *file_, path_ + "." + std::string(key));
}

std::vector<JsonNode> JsonNode::Items() const {
    if (!value_->is_array()) FailType("an array");
    std::vector<JsonNode> items;
    items.reserve(value_->size());
    for (std::size_t i = 0; i < value_->size(); ++i)
        items.emplace_back((*value_)[i], *file_, path_ + "[" + std::to_string(i) + "]");
    return items;
}

std::string JsonNode::String() const {
    if (!value_->is_string()) FailType("a text");
    return value_->get<std::string>();
}

std::string JsonNode::NonEmptyString() const {
    std::string text = String();
    if (text.empty()) Fail("must not be empty");
    return text;
}

int JsonNode::Int() const {
    if (!value_->is_number_integer()) FailType("an integer");
    // Checked as unsigned first, because a value beyond the long long range could turn negative in
    // the signed read. 3000000000 stops here; -3000000000 is caught by the range test below.
    if (value_->is_number_unsigned() && value_->get<unsigned long long>() > std::numeric_limits<int>::max())
        Fail("integer " + std::to_string(value_->get<unsigned long long>()) + " is too large");
    const auto number = value_->get<long long>();
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        Fail("integer " + std::to_string(number) + " is too large");
    return static_cast<int>(number);
}

float JsonNode::Float() const {
    if (!value_->is_number()) FailType("a number");
    // Integers pass too: 2 is read as 2.0.
    return value_->get<float>();
}

bool JsonNode::Bool() const {
    if (!value_->is_boolean()) FailType("true or false");
    return value_->get<bool>();
}

}  // namespace GameLoop::content_detail
