#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/math/geometry.h"
#include "platform/paint/brush_row.h"
#include "platform/paint/paint_stroke.h"
#include "platform/paint/paint_texture.h"
#include "platform/paint/uv_triangle.h"
#include "platform/render/mesh.h"

namespace np {

// A receiver's mesh prepared for brushing in its texture layout. Built once per mesh and
// texture size: each triangle keeps its texel rectangle and the linear map from texel
// position to surface position, and a grid over the mesh finds the triangles near a brush.
// A paint step then visits only the texels under the brush on those triangles, whatever the
// texture's size: it maps the brush's capsule into each triangle's texel space, walks the
// bounding box of that footprint, and measures each texel's surface point against the capsule
// in world space (so scaled and rotated objects paint correctly).
class PaintSurface {
public:
    struct Result {
        int trianglesVisited = 0;
        // Texel centres measured inside the capsule; those the previous piece of the stroke
        // already covered at full strength are skipped unmeasured and not counted.
        int texelsUnderBrush = 0;
        int texelsChanged = 0;
    };

    // Prepares a mesh for a width x height paint texture. Triangles with indices out of range
    // or no area on the texture are left out; a mesh without texture coordinates gives an empty
    // surface (logged).
    void Build(const Mesh& mesh, int width, int height);
    // True when built for this very mesh, unchanged since, and this texture size.
    bool IsBuiltFor(const Mesh& mesh, int width, int height) const {
        return built_ && mesh_ == &mesh && meshRevision_ == mesh.revision() && width_ == width && height_ == height;
    }
    bool empty() const { return triangles_.empty(); }
    int triangleCount() const { return static_cast<int>(triangles_.size()); }
    // Bounds of the prepared triangles in the mesh's own space.
    const Bounds& localBounds() const { return bounds_; }
    // Texels belonging to some triangle (walks every triangle; set-up and tests).
    int CountCoveredTexels() const;

    // Paints one stroke (world space) onto `target` with the mesh placed by `localToWorld`.
    // The target must have the size the surface was built for; anything else paints nothing.
    Result Paint(const PaintStroke& stroke, const glm::mat4& localToWorld, PaintTexture& target);

private:
    struct Triangle {
        UvTriangle uv;
        glm::vec2 q0;      // corner 0 in texel units
        glm::vec3 p0;      // corner 0 on the surface, mesh space
        glm::vec3 dPdx;    // surface step per texel to the right, mesh space
        glm::vec3 dPdy;    // surface step per texel downwards, mesh space
        glm::vec3 lo, hi;  // bounds in mesh space
        std::uint32_t firstRow;  // its rows' texel extents in rowExtents_, from uv.minY()
    };
    // The texels of one row of a triangle, first..last (none when first > last): worked out
    // once when the surface is built, so a step only clips them to the brush.
    struct RowExtent {
        std::int32_t first, last;
    };

    void BuildGrid();
    void GatherCandidates(const glm::vec3& lo, const glm::vec3& hi);

    std::vector<Triangle> triangles_;
    std::vector<RowExtent> rowExtents_;
    Bounds bounds_;
    glm::vec3 gridLo_{0.0f};
    glm::vec3 gridInvCell_{0.0f};
    glm::ivec3 gridCells_{0};
    std::vector<std::uint32_t> cellStart_;  // per cell, into cellTriangles_; one extra at the end
    std::vector<std::uint32_t> cellTriangles_;
    std::vector<std::uint32_t> stamps_;  // per triangle: the last query that gathered it
    std::vector<std::uint32_t> candidates_;
    std::vector<BrushRowSpan> spans_;  // the rows of the step being painted
    std::uint32_t query_ = 0;

    const Mesh* mesh_ = nullptr;
    std::uint64_t meshRevision_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool built_ = false;
};

}  // namespace np
