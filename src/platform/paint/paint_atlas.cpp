/*
 * Squeezes a mesh's texture coordinates into one padded tile of an atlas, leaving the mesh
 * untouched when the tile does not exist.
 */
#include "platform/paint/paint_atlas.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/log/log.h"

namespace np {

bool PlaceUVsInAtlasTile(Mesh& mesh, int index, int columns, int rows, float padding) {
    if (columns <= 0 || rows <= 0 || index < 0 || index >= columns * rows) {
        Log::Error("PlaceUVsInAtlasTile: tile " + std::to_string(index) + " is not in a " + std::to_string(columns) +
                   "x" + std::to_string(rows) + " atlas; mesh \"" + mesh.name + "\" keeps its texture coordinates");
        return false;
    }
    // Stopping short of one half keeps the scales below positive.
    const float pad = std::clamp(padding, 0.0f, 0.49f);
    const float tileW = 1.0f / static_cast<float>(columns);
    const float tileH = 1.0f / static_cast<float>(rows);
    const int column = index % columns;
    const int row = index / columns;  // from the top: v runs upwards
    // Tile 5 of a 4 x 2 atlas with padding 0.02 is column 1, row 1: u0 is 0.255, v0 0.01, scaleU
    // 0.24 and scaleV 0.48.
    const float u0 = (static_cast<float>(column) + pad) * tileW;
    const float v0 = 1.0f - (static_cast<float>(row + 1) - pad) * tileH;
    const float scaleU = (1.0f - 2.0f * pad) * tileW;
    const float scaleV = (1.0f - 2.0f * pad) * tileH;
    std::vector<glm::vec2> uv = mesh.uv();
    // Coordinates outside 0..1 land on the padded edge instead of wrapping into a neighbour.
    for (glm::vec2& t : uv) t = {u0 + std::clamp(t.x, 0.0f, 1.0f) * scaleU, v0 + std::clamp(t.y, 0.0f, 1.0f) * scaleV};
    mesh.SetUV(std::move(uv));
    return true;
}

}  // namespace np
