#pragma once

#include "platform/scene/object_template.h"

namespace GameLoop {
// Registers the stencil models ("Stencil.Hearts" ...): a negative part that masks the nail and a
// positive part that is peeled off.
void RegisterStencilTemplates(np::TemplateLibrary& templates);
}  // namespace GameLoop
