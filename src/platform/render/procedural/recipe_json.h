#pragma once

#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "platform/math/color.h"

namespace np {

// A problem in a model recipe, worded as the one line the developer sees:
// "content/models/tools.json: $.models["Tool.NailPolish"].parts[0].shape: unknown shape "cilinder"".
struct RecipeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The JSON path of a child: `.key`, or `["key"]` when the key is not a plain word.
std::string JsonPathKey(const std::string& parent, std::string_view key);
std::string JsonPathIndex(const std::string& parent, std::size_t index);

// Reads a JSON object field by field, with defaults, and remembers which fields it read so
// that Finish() can reject the rest as unknown (fields starting with '_' are notes). Every
// complaint names the file and the JSON path.
class ParamReader {
public:
    ParamReader(const nlohmann::json& object, std::string file, std::string path);

    [[noreturn]] void Fail(std::string_view key, const std::string& message) const;
    [[noreturn]] void FailHere(const std::string& message) const;
    const std::string& file() const { return file_; }
    const std::string& path() const { return path_; }

    bool Has(std::string_view key) const;
    float Float(std::string_view key, float fallback);
    float PositiveFloat(std::string_view key, float fallback);  // > 0
    int Int(std::string_view key, int fallback, int min, int max);
    // A count of divisions (segments round a shape, steps along a rounded edge): Int(), then
    // times the reader's detail, never below `floor` (or the count itself when smaller).
    int Divisions(std::string_view key, int fallback, int min, int max, int floor);
    // Below 1, Divisions() asks for a coarser mesh of the same shape.
    void SetDetail(float detail) { detail_ = detail; }
    // Whether Divisions() gave a smaller count than the recipe's for any field.
    bool coarsened() const { return coarsened_; }
    bool Bool(std::string_view key, bool fallback);
    std::string String(std::string_view key, const std::string& fallback);
    glm::vec2 Vec2(std::string_view key, glm::vec2 fallback);  // a number n means (n, n)
    glm::vec3 Vec3(std::string_view key, glm::vec3 fallback);  // a number n means (n, n, n)
    Color ColorValue(std::string_view key, Color fallback);
    std::vector<Color> Colors(std::string_view key, const std::vector<Color>& fallback);
    std::vector<float> Floats(std::string_view key, const std::vector<float>& fallback);
    std::vector<glm::vec3> Vec3List(std::string_view key);  // required, at least one entry
    std::optional<nlohmann::json> Raw(std::string_view key);

    // Rejects every field not read.
    void Finish() const;

private:
    const nlohmann::json* Get(std::string_view key);

    const nlohmann::json* object_;
    std::string file_;
    std::string path_;
    std::set<std::string, std::less<>> used_;
    float detail_ = 1.0f;
    bool coarsened_ = false;
};

// "#RRGGBB", "#RRGGBBAA", [r, g, b] or [r, g, b, a] (0..1). False when the value is none of these.
bool ParseColor(const nlohmann::json& value, Color* out);

}  // namespace np
