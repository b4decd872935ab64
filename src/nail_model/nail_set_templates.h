#pragma once

#include "platform/render/texture.h"
#include "platform/scene/object_template.h"

namespace GameLoop {
// Registers the nail set of every shape ("NailSet.Simple", "NailSet.Square",
// "NailSet.Squoval", "NailSet.Stiletto"): ten nails in eight layers with the filing guide.
// The textures must already hold the nail looks (RegisterNailTextures).
void RegisterNailSetTemplates(np::TemplateLibrary& templates, const np::TextureLibrary& textures);
}  // namespace GameLoop
