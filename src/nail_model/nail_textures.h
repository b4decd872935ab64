#pragma once

#include "platform/render/texture.h"

namespace GameLoop {
class ContentDatabase;

// Makes the nail looks the game refers to by name: the bare nail ("NailClean"), the worn,
// chipped polish ("NailWorn.1" to "NailWorn.3"), the cutting and filing guide marks
// ("Marking.Cutting", "Marking.Filing") and one paint texture per catalogue colour
// (its `paintTexture` name).
void RegisterNailTextures(np::TextureLibrary& textures, const ContentDatabase& content);
}  // namespace GameLoop
