/*
 * Lays flat motif and sheet shapes onto a curved nail by passing their points through OnNail,
 * which gives a position and normal on the surface. MakeStencilMesh builds either the filled
 * motifs or the peelable sheet, never both in one call. MakeMotifSlab does not touch a nail and
 * extrudes a motif outline instead.
 */
#include "platform/render/procedural/stencil_mesh.h"

#include <algorithm>
#include <cmath>

#include "platform/render/procedural/extrusion.h"
#include "platform/render/procedural/mesh_builder.h"

namespace np {

namespace {
// Turns x into the nail's sideways coordinate s, where half the width gives s = 1. The floor keeps
// a zero-width nail from dividing by zero; uv is left for the caller to fill.
SurfacePoint OnNail(const NailShape& nail, float x, float t, float lift) {
    const float s = x / std::max(0.5f * nail.width, 1e-4f);
    return {nail.SurfaceAt(s, t, lift), nail.NormalAt(s, t), {0.0f, 0.0f}};
}
}  // namespace

std::shared_ptr<Mesh> MakeStencilMesh(const StencilMeshParams& p, const std::string& name) {
    MeshBuilder b;
    if (!p.positive) {
        for (const MotifPlacement& m : p.motifs) {
            const Outline2D o = MotifOutline(m.motif, p.detail, glm::vec2(m.radius), m.rotation);
            const int n = static_cast<int>(o.points.size());
            constexpr int kRings = 3;
            b.AddGrid(n, kRings, [&](float u, float v) {
                // u walks round the outline and v runs from the motif's centre to its rim. The
                // modulo sends u = 1 back to point 0, which closes the ring.
                const glm::vec2 edge = o.points[static_cast<std::size_t>(std::lround(u * n)) % static_cast<std::size_t>(n)];
                const glm::vec2 q = m.center + edge * v;
                SurfacePoint sp = OnNail(p.nail, q.x, q.y, p.lift);
                sp.uv = p.atlas.Map(p.cell, q.x, q.y);
                return sp;
            });
        }
        return b.Build(name);
    }
    // The sticker: a grid over the sheet, a little above the open area so it never fights it.
    constexpr int kCols = 14, kRows = 16;
    b.AddGrid(kCols, kRows, [&](float u, float v) {
        const glm::vec2 q = p.sheetOrigin + glm::vec2(u, v) * p.sheetSize;
        SurfacePoint sp = OnNail(p.nail, q.x, q.y, p.lift + 0.004f);
        sp.uv = {u, v};
        return sp;
    });
    auto mesh = b.Build(name);
    // Peel: the free-edge end lifts and curls back towards the cuticle.
    std::vector<glm::vec3> peeled = mesh->vertices();
    for (std::size_t i = 0; i < peeled.size(); ++i) {
        const float f = std::clamp(mesh->uv()[i].y, 0.0f, 1.0f);
        const float h = p.sheetSize.y;
        // The squared and cubed terms leave the f = 0 end in place. With h = 0.62, f = 0.5 rises
        // about 0.14 and moves back 0.03, while f = 1 rises 0.56 and moves back 0.22.
        peeled[i] += glm::vec3(0.0f, 0.9f * h * f * f, -0.35f * h * f * f * f);
    }
    mesh->AddBlendShape(MakeBlendShape(*mesh, "Peel", peeled));
    return mesh;
}

std::shared_ptr<Mesh> MakeMotifSlab(const std::string& motif, glm::vec2 size, float thickness, float round,
                                    float rotationDegrees, const std::string& name) {
    SlabParams slab;
    slab.outline = MotifOutline(motif, 40, size * 0.5f, rotationDegrees);
    slab.thickness = thickness;
    slab.round = round;
    slab.roundSteps = 3;
    slab.capRings = 3;
    return MakeSlab(slab, name);
}

}  // namespace np
