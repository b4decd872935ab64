#pragma once

#include "platform/render/procedural/model_recipe.h"
#include "platform/scene/object_template.h"

namespace GameLoop {
// Registers the stencil models ("Stencil.Hearts" ...), built from content/models/stencils.json:
// child 0 "Negative" is the open area that takes the paint, child 1 "Positive" holds the
// sticker that is peeled off (its child 0, a mesh with the shape target "Peel").
void RegisterStencilTemplates(np::TemplateLibrary& templates, const np::ModelLibrary& models);
}  // namespace GameLoop
