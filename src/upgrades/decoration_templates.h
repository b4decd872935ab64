#pragma once

#include "platform/render/procedural/model_recipe.h"
#include "platform/scene/object_template.h"

namespace GameLoop {
// Registers the nail decorations ("Decoration.Bow" ...), built from content/models/decorations.json.
void RegisterDecorationTemplates(np::TemplateLibrary& templates, const np::ModelLibrary& models);
}  // namespace GameLoop
