#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/mesh.h"
#include "platform/render/texture.h"

namespace np {

// Texel masks for counters: one byte per texel of a width x height texture, row by row from
// the top like the texture's pixels; non-zero means inside.

// The texels a mesh covers in its texture layout (every sub-mesh), by the same rule the brush
// uses, so a texel painted on that mesh is always inside its mask. A mesh without texture
// coordinates covers nothing (logged).
std::vector<std::uint8_t> MeshTexelMask(const Mesh& mesh, int width, int height);

// The texels where a mask picture's alpha is above `threshold` (0..1), scaled by nearest texel
// when the sizes differ.
std::vector<std::uint8_t> TextureTexelMask(const Texture& picture, int width, int height, float threshold = 0.5f);

// Texels inside a mask.
int MaskTexelCount(const std::vector<std::uint8_t>& mask);

}  // namespace np
