#pragma once

#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "game_core/vocabulary/enum_table.h"

namespace GameLoop::content_detail {

// A content problem, already worded as the one line the developer sees:
// "content/customers_old.json: $.customers[3].activities: empty activity list".
struct ContentError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads a content file into JSON; throws ContentError naming the file when it is missing,
// unreadable or not JSON.
nlohmann::json ReadJsonFile(const std::string& fullPath, const std::string& label);

// A JSON value together with the file and the JSON path it came from, so every complaint
// about it can say where it is.
class JsonNode {
public:
    JsonNode(const nlohmann::json& value, const std::string& file, std::string path)
        : value_(&value), file_(&file), path_(std::move(path)) {}

    const nlohmann::json& value() const { return *value_; }
    const std::string& path() const { return path_; }

    [[noreturn]] void Fail(const std::string& message) const;

    // An object whose fields are all among `known`; fields starting with '_' are authors' notes.
    void ExpectObject(std::initializer_list<std::string_view> known) const;
    JsonNode Field(std::string_view key) const;  // required
    std::optional<JsonNode> OptionalField(std::string_view key) const;
    std::vector<JsonNode> Items() const;  // the elements of an array

    std::string String() const;
    std::string NonEmptyString() const;
    int Int() const;
    float Float() const;
    bool Bool() const;

    // An enum given by name or by number; `what` words the complaint ("activity type").
    template <class E, std::size_t N>
    E Enum(const std::array<Enums::EnumEntry<E>, N>& table, std::string_view what) const;

private:
    std::string TypeName() const;
    [[noreturn]] void FailType(std::string_view expected) const;

    const nlohmann::json* value_;
    const std::string* file_;
    std::string path_;
};

template <class E, std::size_t N>
E JsonNode::Enum(const std::array<Enums::EnumEntry<E>, N>& table, std::string_view what) const {
    if (value_->is_string()) {
        const auto& name = value_->get_ref<const std::string&>();
        if (auto value = Enums::FindEnumValue(table, name)) return *value;
        Fail("unknown " + std::string(what) + " \"" + name + "\"");
    }
    if (value_->is_number_integer()) {
        const auto number = value_->get<long long>();
        for (const auto& entry : table)
            if (static_cast<long long>(entry.value) == number) return entry.value;
        Fail(std::string(what) + " " + std::to_string(number) + " is out of range");
    }
    FailType(std::string(what) + " name or number");
}

}  // namespace GameLoop::content_detail
