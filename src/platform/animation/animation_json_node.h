/*
 * Wraps JSON values in typed readers that throw AnimationContentError on a mismatch. A reader
 * starts from a root Node and descends through Field, OptionalField and Items, each of which
 * extends the path, so a failure deep in a file still names its place.
 */
#pragma once

#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace np {

// A problem in an animation file, already worded as the one line the developer sees:
// "content/animations/customer_body.json: $.clips[2].curves[0].property: unknown property ...".
struct AnimationContentError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

namespace animation_json {

// A JSON value with the file and JSON path it came from, so that every complaint says where.
class Node {
public:
    // Keeps the addresses of `value` and `file`, so both must outlive the Node and its copies, and
    // neither may be a temporary. The path is owned.
    Node(const nlohmann::json& value, const std::string& file, std::string path)
        : value_(&value), file_(&file), path_(std::move(path)) {}

    const nlohmann::json& value() const { return *value_; }
    const std::string& path() const { return path_; }
    const std::string& file() const { return *file_; }

    // Being noreturn, it lets a function with a result end in Fail without a return statement.
    [[noreturn]] void Fail(const std::string& message) const {
        throw AnimationContentError(*file_ + ": " + path_ + ": " + message);
    }

    // An object whose members are all among `known`; members starting with '_' are notes.
    void ExpectObject(std::initializer_list<std::string_view> known) const {
        if (!value_->is_object()) FailType("an object");
        for (auto it = value_->begin(); it != value_->end(); ++it) {
            const std::string& key = it.key();
            if (!key.empty() && key.front() == '_') continue;
            bool isKnown = false;
            for (std::string_view k : known) isKnown = isKnown || k == key;
            // The temporary Node makes the message point at the offending member, such as
            // "$.clips[0].sped", instead of its parent.
            if (!isKnown) Node(*it, *file_, path_ + "." + key).Fail("unknown field");
        }
    }
    Node Field(std::string_view key) const {
        auto found = OptionalField(key);
        // There is no value to wrap, so the parent's value stands in; only the path with the
        // missing key matters for the message.
        if (!found) Node(*value_, *file_, path_ + "." + std::string(key)).Fail("missing field");
        return *found;
    }
    std::optional<Node> OptionalField(std::string_view key) const {
        if (!value_->is_object()) FailType("an object");
        auto it = value_->find(std::string(key));
        // Absence means the key is not there. A member written as null is returned, and the typed
        // readers then refuse it with "found null".
        if (it == value_->end()) return std::nullopt;
        return Node(*it, *file_, path_ + "." + std::string(key));
    }
    std::vector<Node> Items() const {
        if (!value_->is_array()) FailType("a list");
        std::vector<Node> items;
        for (size_t i = 0; i < value_->size(); ++i) {
            items.emplace_back((*value_)[i], *file_, path_ + "[" + std::to_string(i) + "]");
        }
        return items;
    }
    std::string String() const {
        if (!value_->is_string()) FailType("a text");
        return value_->get<std::string>();
    }
    std::string NonEmptyString() const {
        std::string s = String();
        if (s.empty()) Fail("must not be empty");
        return s;
    }
    float Float() const {
        // Integers pass as well as decimals.
        if (!value_->is_number()) FailType("a number");
        const double d = value_->get<double>();
        // `d == d` is false only for NaN. The bound lies just below the largest float, about
        // 3.4e38, so the cast stays in range.
        if (!(d == d) || d > 3.0e38 || d < -3.0e38) Fail("number out of range");
        return static_cast<float>(d);
    }
    bool Bool() const {
        if (!value_->is_boolean()) FailType("true or false");
        return value_->get<bool>();
    }

    [[noreturn]] void FailType(std::string_view expected) const {
        Fail("expected " + std::string(expected) + ", found " + TypeName());
    }

private:
    std::string TypeName() const {
        switch (value_->type()) {
            case nlohmann::json::value_t::null: return "null";
            case nlohmann::json::value_t::object: return "an object";
            case nlohmann::json::value_t::array: return "a list";
            case nlohmann::json::value_t::string: return "a text";
            case nlohmann::json::value_t::boolean: return "true/false";
            // The signed, unsigned and floating number kinds all end up here.
            default: return "a number";
        }
    }

    const nlohmann::json* value_;
    const std::string* file_;
    std::string path_;
};

}  // namespace animation_json
}  // namespace np
