#pragma once

#include "platform/render/texture.h"

namespace GameLoop {
class ContentDatabase;

// Makes one paint texture per catalogue colour (its `paintTexture` name), the pattern the brushes
// lay down. The nail looks themselves ("NailClean", "NailWorn.1" to "NailWorn.3",
// "Marking.Cutting", "Marking.Filing") are generated from the recipes in content/models.
void RegisterNailTextures(np::TextureLibrary& textures, const ContentDatabase& content);
}  // namespace GameLoop
