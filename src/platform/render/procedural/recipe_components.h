#pragma once

#include "platform/render/procedural/model_recipe.h"
#include "platform/render/procedural/recipe_json.h"

namespace np {

// The components a recipe part may carry besides its mesh, read from their JSON objects
// (fields in content/models/README.md); unknown fields are errors.
LightRecipe ParseLight(ParamReader& r);
CameraRecipe ParseCamera(ParamReader& r);
EnvironmentRecipe ParseEnvironment(ParamReader& r);

}  // namespace np
