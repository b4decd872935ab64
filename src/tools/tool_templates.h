#pragma once

#include "platform/scene/object_template.h"

namespace GameLoop {
// Registers the six tool templates ("Tool.NailCutter" ... "Tool.NailArtBrush").
void RegisterToolTemplates(np::TemplateLibrary& templates);
}  // namespace GameLoop
