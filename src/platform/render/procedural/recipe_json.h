#pragma once

#include <nlohmann/json.hpp>

#include "platform/json/json_node.h"

namespace np {

// A problem in a model recipe, worded as the one line the developer sees:
// "content/models/tools.json: $.models["Tool.NailPolish"].parts[0].shape: unknown shape "cilinder"".
using RecipeError = JsonError;

// What recipe numbers may be, in metres and degrees: a parlour is a few metres across.
inline constexpr double kRecipeMaxSize = 1000.0;
inline constexpr NumberRange kOffsetRange{-kRecipeMaxSize, kRecipeMaxSize};  // positions, offsets, heights
inline constexpr NumberRange kSizeRange{0.0, kRecipeMaxSize};                // sizes that may be 0
inline constexpr NumberRange kScaleRange{-1000.0, 1000.0};                   // negative mirrors
inline constexpr NumberRange kAngleRange{-3600.0, 3600.0};                   // degrees
inline constexpr NumberRange kFactorRange{-1000.0, 1000.0};                  // strengths, weights, exponents
inline constexpr NumberRange kPositiveSize = Positive(kRecipeMaxSize);

// The fields of one recipe object (see JsonFields), and how finely shapes are divided.
class ParamReader : public JsonFields {
public:
    using JsonFields::JsonFields;

    // A count of divisions (segments round a shape, steps along a rounded edge): Int(), then
    // times the reader's detail, never below `floor` (or the count itself when smaller).
    int Divisions(std::string_view key, int fallback, int min, int max, int floor);
    // Below 1, Divisions() asks for a coarser mesh of the same shape.
    void SetDetail(float detail) { detail_ = detail; }
    // Whether Divisions() gave a smaller count than the recipe's for any field.
    bool coarsened() const { return coarsened_; }

private:
    float detail_ = 1.0f;
    bool coarsened_ = false;
};

}  // namespace np
