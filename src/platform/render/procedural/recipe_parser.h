#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/render/procedural/model_recipe.h"
#include "platform/render/procedural/recipe_json.h"
#include "platform/render/procedural/recipe_vars.h"

namespace np {

// A named place for instances of a part ("at": "HandNails"): the pose of each instance and
// the variables it brings ($pose is its name, $index its position in the list).
struct PoseRecipe {
    std::string name;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    nlohmann::json vars = nlohmann::json::object();
};

// What parsing a model can refer to.
struct RecipeContext {
    const std::map<std::string, MaterialRecipe>* globalMaterials = nullptr;
    std::map<std::string, MaterialRecipe>* modelMaterials = nullptr;  // inline materials land here
    const std::map<std::string, std::vector<Color>>* palettes = nullptr;
    const std::map<std::string, std::vector<PoseRecipe>>* poses = nullptr;
    const std::set<std::string>* textures = nullptr;  // names a material may use
    int inlineMaterials = 0;
};

MaterialRecipe ParseMaterial(const std::string& name, ParamReader& r, const std::set<std::string>* knownTextures);
PoseRecipe ParsePose(ParamReader& r);

// Parses a model's effective JSON (after "extends" was resolved) into its root part. Part
// objects may carry "_file" and "_path": where they were written, for messages.
PartRecipe ParseModelRoot(const nlohmann::json& model, const std::string& file, const std::string& path,
                          RecipeContext& context, const RecipeVars& vars);

// Glues a transform's parts into a matrix.
glm::mat4 ComposeTRS(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale);

}  // namespace np
