/*
 * Builds eyelids with lashes, brows and a mouth as one mesh of five sub-meshes, with a blend shape
 * for each expression. FaceBuilder computes the vertices from the face parameters and a set of
 * expression weights; MakeFaceMesh runs it once at rest for the mesh itself and then once per
 * expression for the positions alone. Blend shapes pair vertices by index, so the number and order
 * of vertices may depend on the parameters but not on the weights.
 */
#include "platform/render/procedural/face_mesh.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/procedural/mesh_builder.h"

namespace np {

namespace {
constexpr float kPi = 3.14159265358979f;

// Weights of the seven expression parts, 0..1.
struct Expression {
    // MakeFaceMesh fills these by position, so reordering them would put shapes under the wrong
    // names.
    float smile = 0, frown = 0, open = 0, browsUp = 0, browsAngry = 0, closed = 0, wide = 0;
};

class FaceBuilder {
public:
    FaceBuilder(const FaceParams& p, const Expression& e) : p_(p), e_(e) {}

    // Every call adds the same vertices in the same order, whatever the expression, so the
    // meshes of two expressions differ only in positions.
    void Build(MeshBuilder& b) {
        for (float side : {1.0f, -1.0f}) Lid(b, side);
        for (float side : {1.0f, -1.0f}) Brow(b, side);
        Mouth(b);
    }

private:
    // A point of the head's surface in front of (x, y), pushed out along the surface normal.
    SurfacePoint OnHead(float x, float y, float lift) const {
        const glm::vec3 c = p_.headCenter, r = p_.headRadii;
        const float dx = (x - c.x) / r.x, dy = (y - c.y) / r.y;
        // Solves the ellipsoid's equation for the front side. The floor of 0.02 keeps points
        // beyond the head's silhouette at about 0.14 of its depth, where the root would otherwise
        // be NaN.
        const float dz = std::sqrt(std::max(0.02f, 1.0f - dx * dx - dy * dy));
        const glm::vec3 pos(x, y, c.z + r.z * dz);
        // The gradient of the ellipsoid, hence the division by the squared radii; the plain
        // direction from the centre would be wrong unless the radii are equal.
        const glm::vec3 n = glm::normalize((pos - c) / (r * r));
        return {pos + n * lift, n, {0.0f, 0.0f}};
    }

    // Rows of triangles between two rows of vertex indices, wound to face outwards even when a
    // row pair collapses (the closed mouth), so the winding never depends on the expression.
    static void Strip(MeshBuilder& b, const std::vector<std::uint32_t>& lower, const std::vector<std::uint32_t>& upper,
                      bool flip) {
        // Both rows need the same length. Writing i + 1 < size keeps an empty row from wrapping
        // around the unsigned subtraction.
        for (std::size_t i = 0; i + 1 < lower.size(); ++i) {
            if (!flip) {
                b.AddRawTriangle(lower[i], lower[i + 1], upper[i]);
                b.AddRawTriangle(lower[i + 1], upper[i + 1], upper[i]);
            } else {
                b.AddRawTriangle(lower[i], upper[i], lower[i + 1]);
                b.AddRawTriangle(lower[i + 1], upper[i], upper[i + 1]);
            }
        }
    }

    void Lid(MeshBuilder& b, float side) {
        const glm::vec3 eye(p_.eyeCenter.x * side, p_.eyeCenter.y, p_.eyeCenter.z);
        const glm::vec3 fwd = glm::normalize(glm::vec3(0.22f * side, 0.05f, 1.0f));
        // Takes out of the y axis its part along fwd, so that up is at right angles to the gaze
        // and the angles below are measured on a true sphere.
        const glm::vec3 up = glm::normalize(glm::vec3(0, 1, 0) - fwd * fwd.y);
        // Multiplied by side, this points away from the nose on both eyes, so a positive azimuth
        // is the outer corner for each. It also mirrors the left lid, which is why Strip gets the
        // flip for side < 0.
        const glm::vec3 right = glm::cross(up, fwd) * side;
        const float rl = p_.eyeRadius * 1.08f;
        const float rest = glm::radians(p_.lidRest);
        // Each weight moves the edge from rest towards its own limit. With a rest of 30 degrees,
        // closed = 1 gives -78 and closed = 0.5 gives 30 - 54 = -24.
        const float edge = rest + e_.wide * (glm::radians(68.0f) - rest) + e_.closed * (glm::radians(-78.0f) - rest);
        const float top = glm::radians(105.0f);
        const int cols = p_.detail + 4, rows = std::max(4, p_.detail / 2);
        auto at = [&](float az, float el, float radius) {
            const glm::vec3 d = std::cos(el) * (std::sin(az) * right + std::cos(az) * fwd) + std::sin(el) * up;
            return SurfacePoint{eye + d * radius, d, {0.5f + 0.5f * std::sin(az), 0.5f + 0.5f * std::sin(el)}};
        };
        b.SetSubMesh(0);
        std::vector<std::vector<std::uint32_t>> grid(static_cast<std::size_t>(rows + 1));
        for (int j = 0; j <= rows; ++j) {
            // Row 0 stays at 105 degrees, over the top and behind the eye, and the others spread
            // evenly down to the edge. Closing therefore stretches the lid and opens no gap above
            // it.
            const float el = top + (edge - top) * static_cast<float>(j) / rows;
            for (int i = 0; i <= cols; ++i) {
                const float az = glm::radians(-105.0f + 210.0f * static_cast<float>(i) / cols);
                grid[static_cast<std::size_t>(j)].push_back(b.AddVertex(at(az, el, rl)));
            }
        }
        for (int j = 0; j < rows; ++j) Strip(b, grid[static_cast<std::size_t>(j + 1)], grid[static_cast<std::size_t>(j)], side < 0);
        // Lashes: a thin dark band along the lid's edge that flicks out at the outer corner.
        b.SetSubMesh(1);
        std::vector<std::uint32_t> inner, outer;
        for (int i = 0; i <= cols; ++i) {
            const float f = static_cast<float>(i) / cols;
            const float az = glm::radians(-95.0f + 190.0f * f);
            // Nothing until 70 percent of the way to the outer corner, then rising to 0.3 * 0.9 =
            // 0.27 radians, about 15 degrees.
            const float flick = std::max(0.0f, f - 0.7f) * 0.9f;
            inner.push_back(b.AddVertex(at(az, edge + glm::radians(3.0f), rl * 1.01f)));
            outer.push_back(b.AddVertex(at(az, edge - glm::radians(4.0f) + flick, rl * (1.05f + flick * 0.2f))));
        }
        // The outer row counts as the lower one because it hangs below the lid's edge along most
        // of the band.
        Strip(b, outer, inner, side < 0);
    }

    void Brow(MeshBuilder& b, float side) {
        b.SetSubMesh(2);
        const int cols = p_.detail;
        // The brow starts 0.42 of its length on the nose side of the eye's centre and so reaches
        // 0.58 beyond it; u = 0 is the inner end on both sides.
        const float innerX = p_.eyeCenter.x - p_.browLength * 0.42f;
        std::vector<std::vector<std::uint32_t>> rows(3);
        for (int i = 0; i <= cols; ++i) {
            const float u = static_cast<float>(i) / cols;
            const float x = (innerX + p_.browLength * u) * side;
            float y = p_.eyeCenter.y + p_.browY + 0.06f * std::sin(kPi * u);
            y += e_.browsUp * (0.16f + 0.05f * std::sin(kPi * u));
            // Anger pulls the inner end down by 0.2 and lifts the outer end by 0.06, which slants
            // the brow towards the nose.
            y += e_.browsAngry * (-0.2f * (1.0f - u) + 0.06f * u);
            // Full thickness in the middle and about three quarters of it at both ends, where the
            // sine is 0.45.
            const float th = p_.browThickness * (0.55f + 0.45f * std::sin(kPi * (0.15f + 0.7f * u)));
            for (int k = 0; k < 3; ++k) {
                const float f = static_cast<float>(k) / 2.0f;
                // The middle row is lifted 0.055 and the two edge rows 0.035, which gives the brow
                // a rounded profile.
                SurfacePoint sp = OnHead(x, y + (f - 0.5f) * th, 0.035f + 0.02f * std::sin(kPi * f));
                sp.uv = {u, f};
                rows[static_cast<std::size_t>(k)].push_back(b.AddVertex(sp));
            }
        }
        for (int k = 0; k < 2; ++k) Strip(b, rows[static_cast<std::size_t>(k)], rows[static_cast<std::size_t>(k + 1)], side < 0);
    }

    void Mouth(MeshBuilder& b) {
        const int cols = p_.detail + 8;
        const float halfWidth = p_.mouthWidth * (1.0f + 0.18f * e_.smile - 0.12f * e_.frown + 0.05f * e_.open);
        // Multiplied by s * s below, so it moves the corners and leaves the middle. A full smile
        // raises the corners by 0.2 less the 0.03 by which the whole line drops, 0.17 in all.
        const float curve = p_.restSmile + 0.2f * e_.smile - 0.24f * e_.frown;
        std::vector<std::uint32_t> lowerBottom, lowerMid, lowerTop, innerLow, innerHigh, upperBottom, upperMid, upperTop;
        for (int i = 0; i <= cols; ++i) {
            const float s = -1.0f + 2.0f * static_cast<float>(i) / cols;
            const float x = s * halfWidth;
            // Zero at the corners of the mouth and 1 in the middle, so the lips taper to points.
            const float bulge = std::sqrt(std::max(0.0f, 1.0f - s * s));
            const float line = p_.headCenter.y + p_.mouthY + curve * s * s - 0.03f * e_.smile;
            // Opening lowers only the lower lip, as the upper one hangs on line itself; with open
            // = 1 alone the gap in the middle is 0.36.
            const float open = 0.36f * e_.open * std::pow(std::max(0.0f, 1.0f - s * s), 0.7f) +
                               0.05f * e_.smile * e_.open * bulge;
            const float tu = p_.lipThickness * 0.8f * bulge, tl = p_.lipThickness * (1.0f + 0.2f * e_.frown) * bulge;
            auto add = [&](float y, float lift, float v) {
                SurfacePoint sp = OnHead(x, y, lift);
                sp.uv = {0.5f + 0.5f * s, v};
                return b.AddVertex(sp);
            };
            b.SetSubMesh(3);
            lowerBottom.push_back(add(line - open - tl, 0.03f, 0.0f));
            lowerMid.push_back(add(line - open - tl * 0.45f, 0.03f + 0.035f * bulge, 0.2f));
            lowerTop.push_back(add(line - open, 0.03f + 0.01f * bulge, 0.4f));
            upperBottom.push_back(add(line, 0.03f + 0.01f * bulge, 0.6f));
            upperMid.push_back(add(line + tu * 0.5f, 0.03f + 0.03f * bulge, 0.8f));
            upperTop.push_back(add(line + tu, 0.03f, 1.0f));
            b.SetSubMesh(4);
            // The inside of the mouth has vertices of its own, slightly less lifted than the lips
            // (0.028 against 0.03) so that it lies behind them. With the mouth closed both rows
            // coincide and the strip has no height.
            innerLow.push_back(add(line - open, 0.028f, 0.4f));
            innerHigh.push_back(add(line, 0.028f, 0.6f));
        }
        b.SetSubMesh(3);
        Strip(b, lowerBottom, lowerMid, false);
        Strip(b, lowerMid, lowerTop, false);
        Strip(b, upperBottom, upperMid, false);
        Strip(b, upperMid, upperTop, false);
        b.SetSubMesh(4);
        Strip(b, innerLow, innerHigh, false);
    }

    // Held by reference, so the parameters must outlive the builder; here it is a temporary used
    // within one statement.
    const FaceParams& p_;
    Expression e_;
};

// Takes the positions straight from the builder, in the same vertex order as the rest mesh made by
// MakeFaceMesh.
std::vector<glm::vec3> FacePositions(const FaceParams& p, const Expression& e) {
    MeshBuilder b;
    FaceBuilder(p, e).Build(b);
    return b.positions();
}
}  // namespace

std::shared_ptr<Mesh> MakeFaceMesh(const FaceParams& p, const std::string& name) {
    MeshBuilder b;
    FaceBuilder(p, Expression{}).Build(b);
    b.SetSubMesh(4);  // all five sub-meshes exist even when one is empty
    auto mesh = b.Build(name);
    // One weight at full strength per target, in the order of the fields of Expression.
    const Expression targets[7] = {{1, 0, 0, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0, 0}, {0, 0, 1, 0, 0, 0, 0}, {0, 0, 0, 1, 0, 0, 0},
                                   {0, 0, 0, 0, 1, 0, 0}, {0, 0, 0, 0, 0, 1, 0}, {0, 0, 0, 0, 0, 0, 1}};
    // The names set the number of shapes, so there must be no more of them than the seven targets,
    // and in the same order.
    for (std::size_t i = 0; i < kFaceBlendShapeNames.size(); ++i)
        mesh->AddBlendShape(MakeBlendShape(*mesh, kFaceBlendShapeNames[i], FacePositions(p, targets[i])));
    return mesh;
}

}  // namespace np
