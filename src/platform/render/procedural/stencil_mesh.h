#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/render/mesh.h"
#include "platform/render/procedural/motifs.h"
#include "platform/render/procedural/nail_mesh.h"

namespace np {

// One nail's share of a nail-art stencil, lying on the nail's surface (the nail's own space,
// see nail_mesh.h): the negative part is the open area (the motifs) that takes the paint, uv
// in the nail atlas; the positive part is the sticker round it, uv 0..1 over `sheetSize`
// from `sheetOrigin` (its picture has holes where the motifs are), with one shape target,
// "Peel", that curls it up from the free edge.
struct StencilMeshParams {
    NailShape nail;
    NailAtlas atlas;
    int cell = 0;
    std::vector<MotifPlacement> motifs;  // centre (x, t) on the nail
    glm::vec2 sheetSize{0.46f, 0.62f};
    glm::vec2 sheetOrigin{-0.23f, -0.1f};
    float lift = 0.012f;
    bool positive = false;
    int detail = 40;  // points round each motif
};
std::shared_ptr<Mesh> MakeStencilMesh(const StencilMeshParams& p, const std::string& name = "Stencil");

// A flat motif with a rounded rim (a star or heart gem, a butterfly wing), lying in the xz
// plane, `thickness` high.
std::shared_ptr<Mesh> MakeMotifSlab(const std::string& motif, glm::vec2 size, float thickness, float round,
                                    float rotationDegrees, const std::string& name = "Motif");

}  // namespace np
