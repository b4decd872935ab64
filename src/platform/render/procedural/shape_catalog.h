#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/mesh.h"
#include "platform/render/procedural/recipe_json.h"

namespace np {

// A recipe's shape, checked and ready to build: `make` generates the mesh (run once per
// distinct recipe, the result is cached); `slots` names its sub-meshes in order (most
// shapes have one, "main"; the face has five), so a recipe can give each slot a material.
struct ShapeBuild {
    std::function<std::shared_ptr<Mesh>()> make;
    std::vector<std::string> slots{"main"};
    // The same shape with about half the divisions; empty for shapes whose mesh is fixed
    // (nails, faces, stencils, flat planes lit per vertex).
    std::function<std::shared_ptr<Mesh>()> makeCoarse;
};

// Reads the parameters of the named shape (every parameter is optional and has a default;
// content/models/README.md lists them) and rejects unknown ones. Throws RecipeError naming
// the JSON path for an unknown shape or a bad parameter.
ShapeBuild ParseShape(const std::string& shape, ParamReader& params, const std::string& shapePath);
// ParseShape, with makeCoarse filled in when the shape has a coarser form.
ShapeBuild ParseShapeWithCoarse(const std::string& shape, const nlohmann::json& params, const std::string& file,
                                const std::string& paramsPath, const std::string& shapePath);
std::vector<std::string> ShapeNames();

}  // namespace np
