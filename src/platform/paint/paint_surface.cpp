#include "platform/paint/paint_surface.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "platform/log/log.h"
#include "platform/math/geometry.h"
#include "platform/paint/brush_row.h"

namespace np {

namespace {
// Bounds the grid at 64 x 64 x 64 = 262144 cells, however many triangles there are.
constexpr int kMaxCellsPerAxis = 64;

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Clamps a float to [lo, hi] (NaN to lo) and converts; never overflows.
int ClampToInt(float v, int lo, int hi) {
    // Both range checks come before the cast, which is undefined for a float that does not fit an
    // int. NaN fails the comparison, so the negation sends it here.
    if (!(v >= static_cast<float>(lo))) return lo;
    if (v >= static_cast<float>(hi)) return hi;
    return static_cast<int>(v);
}
// floor(v) and ceil(v) clamped to [lo, hi] (NaN to lo), without a library call.
int FloorClamp(float v, int lo, int hi) {
    if (!(v >= static_cast<float>(lo))) return lo;
    if (v >= static_cast<float>(hi)) return hi;
    const int i = static_cast<int>(v);
    // The cast cuts toward zero, so only negative fractions need the step down: -2.5 becomes -2,
    // which is greater, and gives -3.
    return static_cast<float>(i) > v ? i - 1 : i;
}
int CeilClamp(float v, int lo, int hi) {
    if (!(v > static_cast<float>(lo))) return lo;
    if (v >= static_cast<float>(hi)) return hi;
    const int i = static_cast<int>(v);
    // Here positive fractions need the step: 2.5 becomes 2, which is less, and gives 3, while -2.5
    // is already right at -2.
    return static_cast<float>(i) < v ? i + 1 : i;
}

}  // namespace

void PaintSurface::Build(const Mesh& mesh, int width, int height) {
    triangles_.clear();
    rowExtents_.clear();
    cellStart_.clear();
    cellTriangles_.clear();
    mesh_ = &mesh;
    meshRevision_ = mesh.revision();
    width_ = width;
    height_ = height;
    built_ = true;

    const std::vector<glm::vec3>& v = mesh.vertices();
    const std::vector<glm::vec2>& uv = mesh.uv();
    if (uv.size() != v.size()) {
        Log::Error("PaintSurface: mesh \"" + mesh.name + "\" has " + std::to_string(uv.size()) +
                   " texture coordinates for " + std::to_string(v.size()) + " vertices; it takes no paint");
        BuildGrid();
        return;
    }
    int skipped = 0;
    for (int sub = 0; sub < mesh.subMeshCount(); ++sub) {
        const std::vector<std::uint32_t>& tris = mesh.triangles(sub);
        for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
            std::uint32_t idx[3] = {tris[i], tris[i + 1], tris[i + 2]};
            if (idx[0] >= v.size() || idx[1] >= v.size() || idx[2] >= v.size()) {
                ++skipped;
                continue;
            }
            const auto t = UvTriangle::Make(uv[idx[0]], uv[idx[1]], uv[idx[2]], width, height);
            if (!t) continue;
            if (t->swapped()) std::swap(idx[1], idx[2]);
            Triangle tri;
            tri.uv = *t;
            const glm::vec2 q0 = t->corner(0);
            const glm::vec2 e1 = t->corner(1) - q0;
            const glm::vec2 e2 = t->corner(2) - q0;
            const float det = e1.x * e2.y - e2.x * e1.y;
            if (det == 0.0f) continue;
            const glm::vec3& p0 = v[idx[0]];
            const glm::vec3 s1 = v[idx[1]] - p0;
            const glm::vec3 s2 = v[idx[2]] - p0;
            // Barycentric weights of corners 1 and 2 per texel step: the inverse of [e1 e2].
            const float invDet = 1.0f / det;
            const glm::vec2 dBdx{e2.y * invDet, -e1.y * invDet};
            const glm::vec2 dBdy{-e2.x * invDet, e1.x * invDet};
            tri.q0 = q0;
            tri.p0 = p0;
            tri.dPdx = s1 * dBdx.x + s2 * dBdx.y;
            tri.dPdy = s1 * dBdy.x + s2 * dBdy.y;
            tri.lo = glm::min(p0, glm::min(v[idx[1]], v[idx[2]]));
            tri.hi = glm::max(p0, glm::max(v[idx[1]], v[idx[2]]));
            if (!Finite(tri.lo) || !Finite(tri.hi) || !Finite(tri.dPdx) || !Finite(tri.dPdy)) {
                ++skipped;
                continue;
            }
            tri.firstRow = static_cast<std::uint32_t>(rowExtents_.size());
            UvTriangle::RowStepper edges(tri.uv, tri.uv.minY());
            for (int y = tri.uv.minY(); y <= tri.uv.maxY(); ++y, edges.NextRow()) {
                RowExtent row{0, -1};
                if (!edges.Span(tri.uv.minX(), tri.uv.maxX(), row.first, row.last)) row = {0, -1};
                rowExtents_.push_back(row);
            }
            triangles_.push_back(tri);
        }
    }
    if (skipped > 0) {
        Log::Warning("PaintSurface: mesh \"" + mesh.name + "\" has " + std::to_string(skipped) +
                     " triangles with bad indices or positions; they take no paint");
    }
    BuildGrid();
}

// Stores the cells' triangle lists in one flat array: count per cell, sum the counts into start
// offsets, then fill. Counts of 2, 0 and 3 give starts 0, 2, 2, 5, so cell 1 is empty and cell 2
// owns entries 2 to 4. A triangle is entered in each cell its box touches and can therefore appear
// several times.
void PaintSurface::BuildGrid() {
    // Stamp 0 means never gathered; GatherCandidates raises query_ before comparing, so no
    // triangle looks visited at first.
    stamps_.assign(triangles_.size(), 0);
    query_ = 0;
    if (triangles_.empty()) {
        bounds_ = Bounds();
        gridCells_ = glm::ivec3(0);
        cellStart_.assign(1, 0);
        return;
    }
    glm::vec3 lo = triangles_[0].lo;
    glm::vec3 hi = triangles_[0].hi;
    for (const Triangle& t : triangles_) {
        lo = glm::min(lo, t.lo);
        hi = glm::max(hi, t.hi);
    }
    bounds_ = Bounds::FromMinMax(lo, hi);
    // Cells about as many as triangles, cubic, so a cell holds a handful.
    const glm::vec3 extent = hi - lo;
    const float longest = std::max({extent.x, extent.y, extent.z});
    // 1000 triangles give about 15 cells along the longest side. A box of 30 x 10 x 2 then has
    // cells 2 wide in a 15 x 5 x 1 grid.
    const float perAxis =
        std::clamp(std::cbrt(static_cast<float>(triangles_.size())) * 1.5f, 1.0f, static_cast<float>(kMaxCellsPerAxis));
    const float cell = longest > 0.0f ? longest / perAxis : 1.0f;
    for (int a = 0; a < 3; ++a) {
        gridCells_[a] = extent[a] > 0.0f ? ClampToInt(std::ceil(extent[a] / cell), 1, kMaxCellsPerAxis) : 1;
        // Scaling by count over extent makes the cells fit the box exactly. A flat axis gets 0,
        // which puts all positions in its single cell and avoids a division by zero.
        gridInvCell_[a] = extent[a] > 0.0f ? static_cast<float>(gridCells_[a]) / extent[a] : 0.0f;
    }
    gridLo_ = lo;
    const std::size_t cellCount = static_cast<std::size_t>(gridCells_.x) * gridCells_.y * gridCells_.z;
    std::vector<std::uint32_t> counts(cellCount, 0);
    auto cellRange = [this](const glm::vec3& l, const glm::vec3& h, glm::ivec3& c0, glm::ivec3& c1) {
        for (int a = 0; a < 3; ++a) {
            // A position on the upper face of the box scales to gridCells_ itself, one past the
            // last cell, and the clamp brings it back.
            c0[a] = ClampToInt((l[a] - gridLo_[a]) * gridInvCell_[a], 0, gridCells_[a] - 1);
            c1[a] = ClampToInt((h[a] - gridLo_[a]) * gridInvCell_[a], 0, gridCells_[a] - 1);
        }
    };
    // The index runs fastest along x; GatherCandidates repeats the same formula, and the two must
    // stay in step.
    auto forCells = [this](const glm::ivec3& c0, const glm::ivec3& c1, auto&& fn) {
        for (int z = c0.z; z <= c1.z; ++z)
            for (int y = c0.y; y <= c1.y; ++y)
                for (int x = c0.x; x <= c1.x; ++x)
                    fn((static_cast<std::size_t>(z) * gridCells_.y + y) * gridCells_.x + x);
    };
    for (const Triangle& t : triangles_) {
        glm::ivec3 c0, c1;
        cellRange(t.lo, t.hi, c0, c1);
        forCells(c0, c1, [&](std::size_t c) { ++counts[c]; });
    }
    cellStart_.assign(cellCount + 1, 0);
    for (std::size_t c = 0; c < cellCount; ++c) cellStart_[c + 1] = cellStart_[c] + counts[c];
    cellTriangles_.assign(cellStart_.back(), 0);
    // A copy, because filling advances these offsets while cellStart_ must keep the originals for
    // lookups. The second pass must visit the same cells as the first, or entries would spill into
    // a neighbouring list.
    std::vector<std::uint32_t> fill(cellStart_.begin(), cellStart_.end() - 1);
    for (std::uint32_t i = 0; i < triangles_.size(); ++i) {
        glm::ivec3 c0, c1;
        cellRange(triangles_[i].lo, triangles_[i].hi, c0, c1);
        forCells(c0, c1, [&](std::size_t c) { cellTriangles_[fill[c]++] = i; });
    }
}

int PaintSurface::CountCoveredTexels() const {
    int n = 0;
    for (const Triangle& t : triangles_) n += t.uv.CountTexels();
    return n;
}

void PaintSurface::GatherCandidates(const glm::vec3& lo, const glm::vec3& hi) {
    candidates_.clear();
    if (triangles_.empty()) return;
    const glm::vec3 gridHi = bounds_.max();
    for (int a = 0; a < 3; ++a) {
        // Needed before the clamping below, which would pull a box lying outside the grid onto its
        // border cells and walk them for nothing.
        if (hi[a] < gridLo_[a] || lo[a] > gridHi[a]) return;
    }
    // A new query number makes all old stamps stale at once, without clearing them. After
    // wrapping, old stamps could equal new numbers, hence the reset, with 0 kept for never
    // gathered.
    if (++query_ == 0) {  // wrapped: forget old stamps
        std::fill(stamps_.begin(), stamps_.end(), 0);
        query_ = 1;
    }
    glm::ivec3 c0, c1;
    for (int a = 0; a < 3; ++a) {
        c0[a] = ClampToInt((lo[a] - gridLo_[a]) * gridInvCell_[a], 0, gridCells_[a] - 1);
        c1[a] = ClampToInt((hi[a] - gridLo_[a]) * gridInvCell_[a], 0, gridCells_[a] - 1);
    }
    for (int z = c0.z; z <= c1.z; ++z) {
        for (int y = c0.y; y <= c1.y; ++y) {
            for (int x = c0.x; x <= c1.x; ++x) {
                const std::size_t c = (static_cast<std::size_t>(z) * gridCells_.y + y) * gridCells_.x + x;
                for (std::uint32_t k = cellStart_[c]; k < cellStart_[c + 1]; ++k) {
                    const std::uint32_t t = cellTriangles_[k];
                    if (stamps_[t] == query_) continue;
                    // Stamped before the box test, so a triangle rejected once is not tested again
                    // in the next cell.
                    stamps_[t] = query_;
                    const Triangle& tri = triangles_[t];
                    if (tri.hi.x < lo.x || tri.lo.x > hi.x || tri.hi.y < lo.y || tri.lo.y > hi.y || tri.hi.z < lo.z ||
                        tri.lo.z > hi.z)
                        continue;
                    candidates_.push_back(t);
                }
            }
        }
    }
}

PaintSurface::Result PaintSurface::Paint(const PaintStroke& stroke, const glm::mat4& localToWorld,
                                         PaintTexture& target) {
    Result result;
    const PaintBrush& brush = stroke.brush;
    const float r = brush.radius;
    if (!(r > 0.0f) || !std::isfinite(r * r) || !(brush.opacity > 0.0f)) return result;
    if (!Finite(stroke.segment.from) || !Finite(stroke.segment.to)) return result;
    if (target.width() != width_ || target.height() != height_ || triangles_.empty()) return result;
    if (!target.texture()->hasPixels()) return result;

    // The capsule's box, carried into mesh space, picks the candidate triangles.
    const glm::mat4 toLocal = glm::inverse(localToWorld);
    const glm::vec3 wlo = glm::min(stroke.segment.from, stroke.segment.to) - glm::vec3(r);
    const glm::vec3 whi = glm::max(stroke.segment.from, stroke.segment.to) + glm::vec3(r);
    glm::vec3 llo(std::numeric_limits<float>::max());
    glm::vec3 lhi(-std::numeric_limits<float>::max());
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner = BoxCorner(wlo, whi, i);
        const glm::vec3 p = glm::vec3(toLocal * glm::vec4(corner, 1.0f));
        llo = glm::min(llo, p);
        lhi = glm::max(lhi, p);
    }
    if (!Finite(llo) || !Finite(lhi)) return result;
    GatherCandidates(llo, lhi);
    if (candidates_.empty()) return result;

    const BrushSpansFn paintSpans = BrushSpansFor(brush.blend.mode);
    if (!paintSpans) return result;
    // A pattern texture is sampled at the painted texel's texture coordinates.
    const Texture* pattern = brush.blend.texture.get();
    if (pattern && (pattern->width() <= 0 || pattern->height() <= 0 || !pattern->hasPixels())) pattern = nullptr;
    const BrushStepTerms k(stroke, pattern, width_);

    // A step that continues the previous piece from its end (as strokes do) needs no texel
    // behind the joint: there the previous piece is at least as near. Only the fresh part ahead
    // is measured (round the joint, what the previous piece painted fully passes by at once as
    // already showing the paint).
    const glm::vec3 joint = stroke.segment.from;
    const bool joined = stroke.previous && stroke.previous->to == joint;
    if (joined && k.segment.length2 <= 0.0f) return result;  // held still: nothing to add

    const glm::mat3 linear(localToWorld);
    spans_.clear();
    spans_.reserve(256);
    PaintTexture::Writer writer(target);
    BrushRowTotals counts;
    counts.counterCount = static_cast<int>(writer.counters().size());
    for (int c = 0; c < counts.counterCount; ++c) counts.probes[c] = writer.counters()[c]->probe();
    for (const std::uint32_t index : candidates_) {
        const Triangle& tri = triangles_[index];
        const glm::vec3 p0 = glm::vec3(localToWorld * glm::vec4(tri.p0, 1.0f));
        const glm::vec3 dx = linear * tri.dPdx;
        const glm::vec3 dy = linear * tri.dPdy;
        // Both ends beyond the radius on the same side of the triangle's plane: nothing here.
        glm::vec3 normal = glm::cross(dx, dy);
        const float normalLength = glm::length(normal);
        if (normalLength > 0.0f) {
            normal /= normalLength;
            const float da = glm::dot(stroke.segment.from - p0, normal);
            const float db = glm::dot(stroke.segment.to - p0, normal);
            if ((da > r && db > r) || (da < -r && db < -r)) continue;
        }
        ++result.trianglesVisited;

        // The capsule seen in the triangle's texel space: the ends projected, widened by the
        // radius along each texel axis (the sphere's footprint is an ellipse there). Within
        // that box every texel of the triangle is measured, four at a time; working out the
        // capsule's exact span per row costs more than measuring the few texels it would save.
        int bx0 = tri.uv.minX(), bx1 = tri.uv.maxX(), by0 = tri.uv.minY(), by1 = tri.uv.maxY();
        const float gxx = glm::dot(dx, dx), gxy = glm::dot(dx, dy), gyy = glm::dot(dy, dy);
        const float det = gxx * gyy - gxy * gxy;
        if (det > 1e-12f * gxx * gyy && std::isfinite(det)) {
            auto project = [&](const glm::vec3& q) {
                const glm::vec3 v = q - p0;
                const float rx = glm::dot(v, dx), ry = glm::dot(v, dy);
                return tri.q0 + glm::vec2(gyy * rx - gxy * ry, gxx * ry - gxy * rx) / det;
            };
            const glm::vec2 qa = project(stroke.segment.from);
            const glm::vec2 qb = project(stroke.segment.to);
            const float ex = r * std::sqrt(gyy / det);
            const float ey = r * std::sqrt(gxx / det);
            // Texel x is in when its centre x + 1/2 lies in [lo, hi].
            bx0 = std::max(bx0, CeilClamp(std::min(qa.x, qb.x) - ex - 0.5f, bx0, bx1 + 1));
            bx1 = std::min(bx1, FloorClamp(std::max(qa.x, qb.x) + ex - 0.5f, bx0 - 1, bx1));
            by0 = std::max(by0, CeilClamp(std::min(qa.y, qb.y) - ey - 0.5f, by0, by1 + 1));
            by1 = std::min(by1, FloorClamp(std::max(qa.y, qb.y) + ey - 0.5f, by0 - 1, by1));
        }
        if (bx0 > bx1 || by0 > by1) continue;
        // Surface point of texel column 0's centre on row 0's centre line.
        const glm::vec3 origin = p0 + dx * (0.5f - tri.q0.x) + dy * (0.5f - tri.q0.y);
        // How far along the step each texel lies, as a line through the row: texel x of row y is
        // at alongY + x * alongStep, behind the joint where that is below zero.
        const glm::vec3 ahead = stroke.segment.to - joint;
        const float alongStep = glm::dot(dx, ahead);
        const float alongRow = glm::dot(dy, ahead);
        const float invAlongStep = alongStep != 0.0f ? 1.0f / alongStep : 0.0f;
        float alongY = glm::dot(origin + dy * static_cast<float>(by0) - joint, ahead);
        const RowExtent* rows = rowExtents_.data() + tri.firstRow - tri.uv.minY();
        for (int y = by0; y <= by1; ++y, alongY += alongRow) {
            int first = std::max(rows[y].first, bx0), last = std::min(rows[y].last, bx1);
            if (first > last) continue;
            const std::uint8_t* patternRow = nullptr;
            if (pattern) {
                const int py = static_cast<int>(static_cast<long long>(y) * pattern->height() / height_);
                patternRow = k.pattern + static_cast<std::size_t>(py) * static_cast<std::size_t>(k.patternWidth) * 4;
            }
            const glm::vec3 rowOrigin = origin + dy * static_cast<float>(y);
            if (joined) {
                // Behind the joint the previous piece is at least as near as this one.
                const float along = alongY;
                if (alongStep > 0.0f) {
                    first = std::max(first, FloorClamp(-along * invAlongStep - 1.0f, first, last + 1));
                } else if (alongStep < 0.0f) {
                    last = std::min(last, CeilClamp(-along * invAlongStep + 1.0f, first - 1, last));
                } else if (along <= 0.0f) {
                    continue;
                }
                if (first > last) continue;
            }
            spans_.push_back({y, first, last, rowOrigin + dx * static_cast<float>(first), dx, patternRow});
        }
    }
    // Every row gathered first, then painted in one go with the step's terms set up once.
    paintSpans(k, writer, spans_.data(), static_cast<int>(spans_.size()), counts);
    for (int c = 0; c < counts.counterCount; ++c) writer.counters()[c]->Add(counts.deltas[c]);
    result.texelsUnderBrush = counts.under;
    result.texelsChanged = counts.changed;
    writer.Finish();
    return result;
}

}  // namespace np
