#pragma once

#include <memory>

#include "platform/render/texture.h"

// The colour events hand textures round as plain pointers, while a paint sphere keeps the
// texture it paints alive. Paint textures belong to the colour catalogue for the whole run:
// this finds the catalogue's own handle for a texture, and only for a texture the catalogue
// does not know falls back to a handle that does not own it.
std::shared_ptr<const np::Texture> SharedPaintTexture(const np::Texture* texture);
