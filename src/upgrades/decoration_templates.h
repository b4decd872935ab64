#pragma once

#include "platform/scene/object_template.h"

namespace GameLoop {
// Registers the nail decorations ("Decoration.Bow" ...).
void RegisterDecorationTemplates(np::TemplateLibrary& templates);
}  // namespace GameLoop
