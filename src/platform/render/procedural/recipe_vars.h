#pragma once

#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace np {

// Variables of a recipe scope: a model's "vars", a part's "vars", an instance's pose values.
// Inner scopes see the outer ones and shadow them.
class RecipeVars {
public:
    RecipeVars() = default;
    explicit RecipeVars(const RecipeVars* parent) : parent_(parent) {}

    void Set(const std::string& name, nlohmann::json value) { values_[name] = std::move(value); }
    const nlohmann::json* Find(const std::string& name) const;

private:
    const RecipeVars* parent_ = nullptr;
    std::map<std::string, nlohmann::json> values_;
};

// Replaces variable references throughout a JSON value, depth first:
//   "$name"        the variable's value, of any type
//   "=expression"  a number: + - * / and parentheses over numbers, $variables and the
//                  functions sqrt, abs, min, max, sin, cos (degrees)
//   "...${name}..." the variable's text (or number) spliced into a text
// Any other value stays as it is. Throws RecipeError naming `file` and the JSON path of the
// offending value for an unknown variable or a malformed expression. Objects under the keys
// listed in `skipKeys` (at the top level only) are left for later, inner scopes.
nlohmann::json SubstituteVars(const nlohmann::json& value, const RecipeVars& vars, const std::string& file,
                              const std::string& path, std::initializer_list<const char*> skipKeys = {});

// Evaluates one "=expression" (without the '='); throws std::runtime_error with the reason.
double EvaluateExpression(const std::string& text, const RecipeVars& vars);

}  // namespace np
