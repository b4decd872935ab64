#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/procedural/recipe_json.h"
#include "platform/render/texture.h"

namespace np {

// Pictures generated once from a recipe's texture entry: {"generator": "wood", "size": 256,
// ...parameters}. Generators (and their parameters) are listed in content/models/README.md:
// solid, noise, wood, marble, fabric, stripes, dots, checker, gradient, skin, sky, and the
// nail looks (nailClean, nailWorn, marking) and stencil sheets (stencilSheet).
// Pixel rows run from the top, v = 0 is the bottom row (the renderer's convention).
// Throws RecipeError naming the JSON path for an unknown generator or parameter.
std::shared_ptr<Texture> GenerateTexture(const std::string& name, ParamReader& params);

std::vector<std::string> TextureGeneratorNames();

// GenerateTexture for a texture entry of a recipe file, remembered for the life of the process
// by its name and parameters (the same content is loaded many times by tests and reloads).
// The picture is shared: copy it before drawing into it.
std::shared_ptr<const Texture> GenerateTextureCached(const std::string& name, const nlohmann::json& params,
                                                     const std::string& file, const std::string& path);

// For generators: fills a texture texel by texel from a colour function of (u, v), v from the
// bottom, both at texel centres.
void FillTexture(Texture& texture, const std::function<Color(float u, float v, int x, int y)>& shade);

Color Mix(const Color& a, const Color& b, float t);

}  // namespace np
