#pragma once

#include "platform/render/procedural/recipe_json.h"
#include "platform/render/texture.h"

namespace np {

// Nail looks laid out in the nail atlas (see nail_mesh.h): every cell holds one nail, so the
// ten nails of a set each get their own chips and streaks.
//   nailClean: the bare nail (its pink comes from the mesh's vertex colours; the picture
//              holds the pale crescent at the cuticle and faint lengthwise ridges)
//   nailWorn:  old polish, chipped and worn most towards the free edge
//   marking:   the cutting ("style": "cut") or filing ("style": "file") guide, in the marking
//              layout: u across the nail, the finished outline at v = 0.5
//   stencilSheet: a sticker with holes in the shape of its motifs (alpha 0 inside)
void GenerateNailCleanTexture(Texture& texture, ParamReader& params);
void GenerateNailWornTexture(Texture& texture, ParamReader& params);
void GenerateMarkingTexture(Texture& texture, ParamReader& params);
void GenerateStencilSheetTexture(Texture& texture, ParamReader& params);

}  // namespace np
