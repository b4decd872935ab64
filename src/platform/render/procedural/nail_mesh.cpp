/*
 * Builds nail meshes from a parametric surface and measures how much of a texture they cover. A
 * point is addressed by s, -1 to 1 across the width, and t, the length from the cuticle towards
 * the tip. The NailShape curves say where a part starts and ends in t for each s, SurfaceAt and
 * NormalAt place it in space, and NailAtlas gives its texture coordinates. MakeNailMesh picks
 * curves, lift and mapping for the requested part and hands them to NailPatch, whose index grids
 * NailWalls then joins into closed solids.
 */
#include "platform/render/procedural/nail_mesh.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/procedural/mesh_builder.h"

namespace np {

namespace {
constexpr float kPi = 3.14159265358979f;

// Columns crowd towards the sides, where the outlines turn fastest.
float ColumnS(int i, int columns) {
    // Four columns give s = -1, -0.707, 0, 0.707 and 1. An even count puts a column exactly on the
    // centre line, which MakeNailMesh makes sure of.
    const float u = -1.0f + 2.0f * static_cast<float>(i) / static_cast<float>(columns);
    return std::sin(0.5f * kPi * u);
}

// The stretch of t that one column of a patch covers, from its first row to its last.
struct Span {
    float from, to;
};
}  // namespace

std::optional<NailOutline> NailOutlineFromName(const std::string& name) {
    if (name == "Simple") return NailOutline::Simple;
    if (name == "Square") return NailOutline::Square;
    if (name == "Squoval") return NailOutline::Squoval;
    if (name == "Stiletto") return NailOutline::Stiletto;
    return std::nullopt;
}

const char* NailOutlineName(NailOutline outline) {
    switch (outline) {
        case NailOutline::Simple: return "Simple";
        case NailOutline::Square: return "Square";
        case NailOutline::Squoval: return "Squoval";
        case NailOutline::Stiletto: return "Stiletto";
    }
    return "Simple";
}

std::optional<NailPart> NailPartFromName(const std::string& name) {
    if (name == "plate") return NailPart::Plate;
    if (name == "solid") return NailPart::Solid;
    if (name == "extra") return NailPart::Extra;
    if (name == "marking") return NailPart::Marking;
    if (name == "cuticle") return NailPart::Cuticle;
    return std::nullopt;
}

float NailShape::TipLength() const {
    // A negative tipLength asks for the outline's own default; zero is a real length and is kept.
    if (tipLength >= 0.0f) return tipLength;
    switch (outline) {
        case NailOutline::Simple: return 0.035f;
        case NailOutline::Square: return 0.15f;
        case NailOutline::Squoval: return 0.17f;
        case NailOutline::Stiletto: return 0.42f;
    }
    return 0.1f;
}

float NailShape::TipAt(float s) const {
    // The outlines are symmetric, so only the distance from the centre line counts. It is capped
    // at 1 because the cuticle patch samples slightly past the sides, where the roots below would
    // otherwise have no real value.
    const float a = std::min(std::abs(s), 1.0f);
    const float L = TipLength();
    switch (outline) {
        case NailOutline::Simple: return bedLength + L * std::sqrt(std::max(0.0f, 1.0f - a * a));
        case NailOutline::Square: {
            constexpr float k = 0.22f;  // share of the half width taken by each rounded corner
            const float q = std::max(0.0f, (a - (1.0f - k)) / k);
            // The edge is straight up to |s| = 0.78, then falls along a quarter circle. The drop
            // is k times the half width, the same distance the corner takes sideways, so it stays
            // round at any width: 0.11 for a width of 1.
            return bedLength + L - k * 0.5f * width * (1.0f - std::sqrt(std::max(0.0f, 1.0f - q * q)));
        }
        case NailOutline::Squoval:
            return bedLength + L * (0.25f + 0.75f * std::cbrt(std::max(0.0f, 1.0f - a * a * a)));
        // Falls to the bed's end at the sides and keeps a slope at the centre, which makes the
        // point. Halfway out, 0.65 of the tip length is left.
        case NailOutline::Stiletto: return bedLength + L * (1.0f - a) * (1.0f + 0.6f * a);
    }
    return bedLength;
}

float NailShape::ExtendedTipAt(float s) const {
    const float a = std::min(std::abs(s), 1.0f);
    // The sides still gain 0.3 of extraLength, so the added strip does not close to nothing there
    // while extraLength is positive.
    return TipAt(s) + extraLength * (0.3f + 0.7f * std::sqrt(std::max(0.0f, 1.0f - a * a)));
}

float NailShape::CuticleAt(float s) const {
    const float a = std::min(std::abs(s), 1.0f);
    // Zero on the centre line and cuticleDepth at the sides, so the middle of the cuticle edge is
    // the origin of t.
    return cuticleDepth * (1.0f - std::sqrt(std::max(0.0f, 1.0f - a * a)));
}

namespace {
// Height of the lengthwise curve at t, and its slope: a parabola up to the end of the bed,
// straight beyond it so long free edges do not hook.
float CurveSlope(const NailShape& n, float t) {
    const float d = std::min(t, n.bedLength) - n.crest;
    // This must stay the derivative of CurveAt, or the shading will not follow the surface. Before
    // the crest the curve bends half as much; both halves have zero slope at the crest, so they
    // join smoothly. Past the bed t is clamped, which holds the slope constant.
    return -2.0f * n.curve * d * (d < 0.0f ? 0.5f : 1.0f);
}
float CurveAt(const NailShape& n, float t) {
    const float d = std::min(t, n.bedLength) - n.crest;
    const float height = -n.curve * d * d * (d < 0.0f ? 0.5f : 1.0f);
    return height + CurveSlope(n, n.bedLength) * std::max(0.0f, t - n.bedLength);
}
}  // namespace

glm::vec3 NailShape::NormalAt(float s, float t) const {
    const float half = 0.5f * width;
    // ds and dt are the derivatives of the unlifted position in SurfaceAt, so a change to the
    // formula there has to be repeated here. The order of the cross product makes the normal point
    // to +y for a positive width.
    const glm::vec3 ds(half, -2.0f * arch * half * s, 0.0f);
    const glm::vec3 dt(0.0f, CurveSlope(*this, t) - 2.0f * droop * std::max(0.0f, t - bedLength), 1.0f);
    return glm::normalize(glm::cross(dt, ds));
}

glm::vec3 NailShape::SurfaceAt(float s, float t, float lift) const {
    const float half = 0.5f * width;
    const float over = std::max(0.0f, t - bedLength);
    const glm::vec3 p(s * half, -arch * half * s * s + CurveAt(*this, t) - droop * over * over, t);
    // Lifting along the normal instead of straight up keeps layers evenly spaced on the steep
    // sides as well.
    return p + NormalAt(s, t) * lift;
}

glm::vec2 NailAtlas::CellSize() const {
    return {1.0f / static_cast<float>(std::max(1, columns)), 1.0f / static_cast<float>(std::max(1, rows))};
}

glm::vec2 NailAtlas::CellOrigin(int cell) const {
    const int c = std::max(1, columns);
    const glm::vec2 size = CellSize();
    // Cells count along a row first, and the row wraps after the last one. With 4 columns and 2
    // rows, cell 5 is column 1 of row 1, at (0.25, 0.5).
    return {static_cast<float>(cell % c) * size.x, static_cast<float>((cell / c) % std::max(1, rows)) * size.y};
}

glm::vec2 NailAtlas::Map(int cell, float x, float t) const {
    const glm::vec2 origin = CellOrigin(cell), size = CellSize();
    // One scale serves both axes and ignores the cell size, so artwork is not stretched, but a
    // large nail can reach beyond its cell. At 256 texels per unit in a 1024 texture, one unit
    // spans 0.25 of the texture. x is measured from the cell's middle and t from its margin.
    const float k = texelsPerUnit / static_cast<float>(std::max(1, textureSize));
    return {origin.x + 0.5f * size.x + x * k, origin.y + margin * size.y + t * k};
}

namespace {

// Builds a (columns+1) x (rows+1) patch of the nail between two curves t = from(s) .. to(s),
// lifted by lift(v); returns the grid's point indices (row-major, rows along t).
glm::vec4 TintAt(const NailShape& shape, float t) {
    // A smooth step from bedTint to edgeTint that starts 0.015 before the end of the bed and
    // finishes 0.035 after it, with the even mix 0.01 past the end.
    const float f = std::clamp((t - (shape.bedLength - 0.015f)) / 0.05f, 0.0f, 1.0f);
    return glm::mix(shape.bedTint, shape.edgeTint, f * f * (3.0f - 2.0f * f));
}

// The callbacks decide the patch: span gives the range of t for a column and may depend on v, the
// row's fraction from 0 to 1, while lift depends on v alone. sScale above 1 widens the patch past
// the nail's sides. Two patches with equal columns and rows return matching indices, which
// NailWalls relies on.
template <class SpanFn, class LiftFn, class UvFn>
std::vector<std::uint32_t> NailPatch(MeshBuilder& b, const NailShape& shape, int columns, int rows, float sScale,
                                     SpanFn span, LiftFn lift, UvFn uvOf, bool flipNormal, bool tinted) {
    std::vector<std::uint32_t> idx;
    idx.reserve(static_cast<std::size_t>((columns + 1) * (rows + 1)));
    for (int j = 0; j <= rows; ++j) {
        const float v = static_cast<float>(j) / static_cast<float>(rows);
        for (int i = 0; i <= columns; ++i) {
            const float s = ColumnS(i, columns) * sScale;
            const Span range = span(s, v);
            const float t = range.from + (range.to - range.from) * v;
            glm::vec3 n = shape.NormalAt(s, t);
            const glm::vec3 p = shape.SurfaceAt(s, t, lift(v));
            if (flipNormal) n = -n;
            SurfacePoint sp{p, n, uvOf(s, t, v)};
            if (tinted) sp.color = TintAt(shape, t);
            idx.push_back(b.AddVertex(sp));
        }
    }
    const int stride = columns + 1;
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < columns; ++i) {
            const std::uint32_t a = idx[static_cast<std::size_t>(j * stride + i)];
            b.AddQuad(a, idx[static_cast<std::size_t>(j * stride + i + 1)], idx[static_cast<std::size_t>((j + 1) * stride + i + 1)],
                      idx[static_cast<std::size_t>((j + 1) * stride + i)]);
        }
    }
    return idx;
}

// Side walls joining a top and a bottom patch along the patch's border, each side of the
// border a strip of its own so the rim keeps crisp corners.
void NailWalls(MeshBuilder& b, const std::vector<std::uint32_t>& top, const std::vector<std::uint32_t>& bottom, int columns,
               int rows) {
    const int stride = columns + 1;
    std::vector<std::vector<int>> edges(4);
    for (int i = 0; i <= columns; ++i) edges[0].push_back(i);                          // cuticle side
    for (int j = 0; j <= rows; ++j) edges[1].push_back(j * stride + columns);          // s = +1
    for (int i = columns; i >= 0; --i) edges[2].push_back(rows * stride + i);          // tip
    for (int j = rows; j >= 0; --j) edges[3].push_back(j * stride);                     // s = -1
    const auto& pos = b.positions();
    // The average of the top vertices serves as an inside point for turning the wall normals
    // outward.
    glm::vec3 centre(0.0f);
    for (std::uint32_t i : top) centre += pos[i];
    centre /= static_cast<float>(top.size());
    for (const auto& edge : edges) {
        std::vector<std::uint32_t> upper, lower;
        for (std::size_t k = 0; k < edge.size(); ++k) {
            const glm::vec3 pt = pos[top[static_cast<std::size_t>(edge[k])]];
            const glm::vec3 pb = pos[bottom[static_cast<std::size_t>(edge[k])]];
            const glm::vec3 prev = pos[top[static_cast<std::size_t>(edge[k > 0 ? k - 1 : k])]];
            const glm::vec3 next = pos[top[static_cast<std::size_t>(edge[std::min(k + 1, edge.size() - 1)])]];
            // At the ends of a strip the tangent comes from one side only and never looks round
            // the corner, so neighbouring strips keep separate normals.
            glm::vec3 tangent = next - prev;
            glm::vec3 up = pt - pb;
            glm::vec3 n = glm::cross(tangent, up);
            // The cross product vanishes when the thickness is zero or a side has no length, as
            // with an extraLength of 0. The direction away from the centre then stands in.
            if (glm::dot(n, n) < 1e-14f) n = pt - centre;
            if (glm::dot(n, pt - centre) < 0.0f) n = -n;
            // Both wall vertices take the top's texture coordinate and tint, so the rim continues
            // the colour of the top edge straight down.
            const glm::vec2 uv = b.mutableUVs()[top[static_cast<std::size_t>(edge[k])]];
            const glm::vec4 tint = b.mutableColors()[top[static_cast<std::size_t>(edge[k])]];
            upper.push_back(b.AddVertex({pt, n, uv, tint}));
            lower.push_back(b.AddVertex({pb, n, uv, tint}));
        }
        for (std::size_t k = 0; k + 1 < upper.size(); ++k) b.AddQuad(upper[k], upper[k + 1], lower[k + 1], lower[k]);
    }
}

}  // namespace

std::shared_ptr<Mesh> MakeNailMesh(const NailMeshParams& p, const std::string& name) {
    NailShape shape = p.shape;
    // Odd counts go up to the next even one, 5 to 6, so that a column lies on s = 0, where the
    // stiletto has its point.
    shape.columns = std::max(4, shape.columns + (shape.columns % 2));
    shape.rows = std::max(2, shape.rows);
    const int C = shape.columns, R = shape.rows;
    MeshBuilder b;
    const float lift = p.lift;
    // Map expects a width in model units, so s is first multiplied by half the nail's width.
    auto atlasUv = [&](float s, float t, float) { return p.atlas.Map(p.cell, s * 0.5f * shape.width, t); };
    auto flat = [lift](float) { return lift; };
    auto plateSpan = [&](float s, float) { return Span{shape.CuticleAt(s), shape.TipAt(s)}; };
    // Starts on the very curve where plateSpan ends, so the extra piece meets the plate without a
    // gap.
    auto extraSpan = [&](float s, float) { return Span{shape.TipAt(s), shape.ExtendedTipAt(s)}; };

    switch (p.part) {
        case NailPart::Plate: NailPatch(b, shape, C, R, 1.0f, plateSpan, flat, atlasUv, false, p.tinted); break;
        case NailPart::Solid:
        case NailPart::Extra: {
            const bool extra = p.part == NailPart::Extra;
            const int rows = extra ? std::max(3, R / 2) : R;
            auto span = [&](float s, float v) { return extra ? extraSpan(s, v) : plateSpan(s, v); };
            // The thickness grows downwards: lift stays the height of the top face whatever the
            // thickness is.
            auto bottomLift = [&](float) { return lift - shape.thickness; };
            const auto top = NailPatch(b, shape, C, rows, 1.0f, span, flat, atlasUv, false, p.tinted);
            const auto bottom = NailPatch(b, shape, C, rows, 1.0f, span, bottomLift, atlasUv, true, p.tinted);
            NailWalls(b, top, bottom, C, rows);
            break;
        }
        case NailPart::Marking: {
            // Two bands with one row between them on the finished outline, where v = 0.5.
            auto span = [&](float s, float v) {
                // NailPatch interpolates over the whole of v, so each range is doubled to make its
                // half end on the outline. With cuticle 0, tip 1 and extended tip 1.4 the ranges
                // are 0 to 2 and 0.6 to 1.4, and both give t = 1 at v = 0.5. The 2 * R rows
                // guarantee a row exactly there.
                return v <= 0.5f ? Span{shape.CuticleAt(s), shape.CuticleAt(s) + 2.0f * (shape.TipAt(s) - shape.CuticleAt(s))}
                                 : Span{2.0f * shape.TipAt(s) - shape.ExtendedTipAt(s), shape.ExtendedTipAt(s)};
            };
            auto markingUv = [](float s, float, float v) { return glm::vec2(0.5f * (s + 1.0f), v); };
            NailPatch(b, shape, C, 2 * R, 1.0f, span, flat, markingUv, false, false);
            break;
        }
        case NailPart::Cuticle: {
            auto span = [&](float s, float) {
                const float c = shape.CuticleAt(s);
                return Span{c - 0.05f, c + 0.055f};
            };
            // A rounded ridge: 0.004 above lift at both borders and 0.02 at v = 0.5, which the
            // middle one of the four row steps hits exactly.
            auto ridge = [lift](float v) { return lift + 0.004f + 0.016f * std::sin(kPi * v); };
            NailPatch(b, shape, C, 4, 1.06f, span, ridge, atlasUv, false, false);
            break;
        }
    }
    return b.Build(name);
}

long CountCoveredTexels(const Mesh& mesh, int textureSize) {
    // A texel counts when its centre lies in a triangle of sub-mesh 0, and only once even if
    // triangles overlap. A square over uv 0 to 0.5 at size 4 covers 4 texels. Coordinates outside
    // 0 to 1 are clipped and do not wrap.
    const int S = std::max(1, textureSize);
    std::vector<std::uint8_t> covered(static_cast<std::size_t>(S) * static_cast<std::size_t>(S), 0);
    const auto& uv = mesh.uv();
    const auto& tris = mesh.triangles(0);
    long count = 0;
    for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
        const glm::vec2 a = uv[tris[i]] * static_cast<float>(S), b = uv[tris[i + 1]] * static_cast<float>(S),
                        c = uv[tris[i + 2]] * static_cast<float>(S);
        const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        if (std::abs(area) < 1e-9f) continue;
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
        const int x1 = std::min(S - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
        const int y1 = std::min(S - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const glm::vec2 q(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                auto edge = [&](glm::vec2 e0, glm::vec2 e1) { return (e1.x - e0.x) * (q.y - e0.y) - (e1.y - e0.y) * (q.x - e0.x); };
                const float w0 = edge(b, c), w1 = edge(c, a), w2 = edge(a, b);
                // The edge values take the sign of the area, so triangles of either winding count.
                // Centres right on a shared edge pass for both triangles, and the covered flags
                // keep them from counting twice.
                const bool inside = area > 0.0f ? (w0 >= 0 && w1 >= 0 && w2 >= 0) : (w0 <= 0 && w1 <= 0 && w2 <= 0);
                if (!inside) continue;
                std::uint8_t& cell = covered[static_cast<std::size_t>(y) * static_cast<std::size_t>(S) + static_cast<std::size_t>(x)];
                if (!cell) {
                    cell = 1;
                    ++count;
                }
            }
        }
    }
    return count;
}

}  // namespace np
