#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/texture.h"

namespace np {

// A picture made smaller by a whole factor per side for its GPU copy: each texel of the
// result is the block of factor x factor texels it stands for (fewer at the right and bottom
// edges of a picture whose size the factor does not divide), its alpha the block's mean and
// its colour the alpha-weighted mean, so clear texels around paint add no dark fringe. A fully
// clear block keeps the plain mean of its colours.
struct ReducedTexels {
    TexelRect rect;                     // in reduced texels
    std::vector<std::uint8_t> pixels;  // rect.width * rect.height * 4, rows from the top
};

// Reduced size of a side of `texels` texels.
int ReducedSide(int texels, int factor);

// The reduced texels covering `rect` (texels of `texture`, clipped to it and widened to whole
// blocks). `out` is reused from call to call.
void ReduceTexels(const Texture& texture, int factor, TexelRect rect, ReducedTexels& out);

}  // namespace np
