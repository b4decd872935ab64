#pragma once

#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "platform/render/mesh.h"

namespace np {

// Outlines of a finished nail.
enum class NailOutline { Simple, Square, Squoval, Stiletto };
std::optional<NailOutline> NailOutlineFromName(const std::string& name);
const char* NailOutlineName(NailOutline outline);

// The geometry of one nail, in the nail's own space: the origin is the middle of the cuticle
// on the nail's surface, +z runs along the nail to its free edge, +y points out of the nail.
// Across the nail s runs from -1 (x = -width/2) to 1; along it t is the distance from the
// cuticle line. The finished outline ends at `bedLength + tipLength` in the middle; the
// overgrowth that filing and cutting take away adds up to `extraLength` beyond it.
struct NailShape {
    NailOutline outline = NailOutline::Squoval;
    float width = 0.34f;
    float bedLength = 0.36f;   // cuticle to where the finger ends
    float tipLength = -1.0f;   // free edge of the finished shape; below 0: the outline's default
    float extraLength = 0.26f;
    float arch = 0.58f;        // how far the sides drop, relative to half the width
    float droop = 0.12f;       // the free edge bends down by droop * (t - bedLength)^2
    // The lengthwise C-curve of a real nail: highest at `crest` along the nail, falling by
    // curve * (t - crest)^2 towards the end of the bed (half that towards the cuticle), and
    // straight on from there. It turns part of the nail towards the light, so polish catches a
    // highlight.
    float curve = 0.85f;
    float crest = 0.1f;
    float thickness = 0.035f;
    float cuticleDepth = 0.06f;  // how far the rounded base recedes at the sides
    // Vertex tints multiplied with the material: the pink nail bed, the pale free edge.
    glm::vec4 bedTint{1.0f, 0.83f, 0.87f, 1.0f};
    glm::vec4 edgeTint{1.0f, 0.98f, 0.96f, 1.0f};
    int columns = 12;          // across (made even so the middle column exists)
    int rows = 8;              // along

    float TipLength() const;
    // Where the finished outline ends at s, and where the overgrown one ends.
    float TipAt(float s) const;
    float ExtendedTipAt(float s) const;
    float CuticleAt(float s) const;
    // The nail's surface at (s, t), lifted along its normal by `lift`.
    glm::vec3 SurfaceAt(float s, float t, float lift = 0.0f) const;
    glm::vec3 NormalAt(float s, float t) const;
};

// The ten nails of a set share each paint texture, each nail in its own cell of a grid of
// columns x rows cells over the 0..1 texture square. A nail is mapped into its cell without
// distortion at `texelsPerUnit` texels of a `textureSize` texture per world unit, its middle
// centred across the cell and its cuticle `margin` (a fraction of the cell) above the cell's
// bottom, so painting strokes have the same width in every direction.
struct NailAtlas {
    int columns = 5;
    int rows = 2;
    int textureSize = 1024;
    float texelsPerUnit = 250.0f;
    float margin = 0.06f;

    glm::vec2 CellOrigin(int cell) const;  // bottom-left corner in uv
    glm::vec2 CellSize() const;
    // The uv of a point of the nail's plane: x across, t along.
    glm::vec2 Map(int cell, float x, float t) const;
};

// Which piece of the nail to build.
enum class NailPart {
    Plate,    // the finished outline's top surface, atlas uv (paint and polish layers)
    Solid,    // the finished outline with thickness, top in atlas uv (the bare nail, fake nails)
    Extra,    // the overgrowth between the finished and the overgrown outline, with thickness
    Marking,  // the whole overgrown nail's top; uv u across, v = 0.5 along the finished outline
    Cuticle,  // a soft ridge of skin over the base of the nail, atlas uv
};
std::optional<NailPart> NailPartFromName(const std::string& name);

struct NailMeshParams {
    NailShape shape;
    NailAtlas atlas;
    NailPart part = NailPart::Plate;
    int cell = 0;
    float lift = 0.0f;  // along the surface normal, to stack layers without fighting
    bool tinted = true; // bed and free-edge vertex tints (plates, solids, the overgrowth)
};
std::shared_ptr<Mesh> MakeNailMesh(const NailMeshParams& p, const std::string& name = "Nail");

// Texels of the atlas covered by a mesh's uv triangles (sub-mesh 0), counted by texel centre:
// what the paint counter sees when every texel of the nail is painted.
long CountCoveredTexels(const Mesh& mesh, int textureSize);

}  // namespace np
