#pragma once

#include "platform/render/mesh.h"

namespace np {

// Moves a mesh's texture coordinates (0..1) into tile `index` of a `columns` x `rows` atlas,
// tiles numbered row by row from the top left, keeping `padding` (a share of the tile) clear
// on each side. Nails that share one mesh shape each get their own copy placed in their own
// tile, so that one paint texture (and one counter) serves a whole layer. An index outside the
// atlas leaves the mesh as it was (false, logged).
bool PlaceUVsInAtlasTile(Mesh& mesh, int index, int columns, int rows, float padding = 0.02f);

}  // namespace np
