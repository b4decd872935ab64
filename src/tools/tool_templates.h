#pragma once

#include "platform/render/procedural/model_recipe.h"
#include "platform/scene/object_template.h"

namespace GameLoop {
// Registers the six tool templates ("Tool.NailCutter" ... "Tool.NailArtBrush"), each built from
// the model recipe of the same name (content/models/tools.json) with the tool's components.
void RegisterToolTemplates(np::TemplateLibrary& templates, const np::ModelLibrary& models);
}  // namespace GameLoop
