#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "platform/render/mesh.h"

namespace Prefabs::NailSet {

// The part of a nail a player can see and reach from the hands view, which is all a painting
// treatment asks to be covered. The hands close-up looks down at the nails from the player's
// side, and the tools ride at one height over them, so the steep sides and ends of a nail (the
// cuticle side of a thumb, the edges of a little finger) and the parts that curve away below
// the tools' reach are neither seen nor painted: counting them made a nail that looked fully
// painted fall short of done.
struct CountedSurfaceRule {
    // Towards the camera of the hands view, in the space of the nails' layer.
    glm::vec3 towardsViewer{0.0f, 0.966f, 0.259f};
    // Least cosine between a surface's normal and towardsViewer for it to count (60 degrees).
    float minFacing = 0.5f;
    // How far below a nail's crown a tool riding over it still lays a full coat.
    float reachBelowCrown = 0.25f;
};

// The hands view and the tools' working height as the parlour has them.
CountedSurfaceRule HandsViewCountedSurface();

// The triangles of one nail's mesh (in the layer's space, with normals) that the rule counts,
// with their texture coordinates: its part of the mask of the layer's coverage counter. A mesh
// without normals is taken whole.
std::shared_ptr<np::Mesh> CountedNailSurface(const np::Mesh& nail, const CountedSurfaceRule& rule);

}  // namespace Prefabs::NailSet
