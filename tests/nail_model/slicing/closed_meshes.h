#pragma once

// Small closed meshes to cut, and the measures that tell whether a cut kept the solid whole:
// areas, the vector area (zero for a closed surface) and the enclosed volume.
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "nail_model/slicing/mesh_cutter.h"
#include "platform/render/mesh.h"

namespace slicing_test {

struct Soup {
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> triangles;

    void Append(const Soup& other) {
        const auto base = static_cast<std::uint32_t>(vertices.size());
        vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
        for (const std::uint32_t i : other.triangles) triangles.push_back(base + i);
    }
};

struct Measure {
    double area = 0.0;
    glm::dvec3 vectorArea{0.0};
    double volume = 0.0;
};

template <typename Index>
Measure MeasureTriangles(const std::vector<glm::vec3>& vertices, const std::vector<Index>& triangles,
                         std::size_t begin = 0, std::size_t end = SIZE_MAX) {
    Measure m;
    end = std::min(end, triangles.size());
    for (std::size_t i = begin; i + 2 < end; i += 3) {
        const glm::dvec3 a = vertices[static_cast<std::size_t>(triangles[i])];
        const glm::dvec3 b = vertices[static_cast<std::size_t>(triangles[i + 1])];
        const glm::dvec3 c = vertices[static_cast<std::size_t>(triangles[i + 2])];
        const glm::dvec3 twice = glm::cross(b - a, c - a);
        m.area += 0.5 * glm::length(twice);
        m.vectorArea += 0.5 * twice;
        m.volume += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return m;
}

inline Measure MeasureSoup(const Soup& s) { return MeasureTriangles(s.vertices, s.triangles); }
inline Measure MeasurePart(const MeshCutting::TempMesh& part, std::size_t begin = 0, std::size_t end = SIZE_MAX) {
    return MeasureTriangles(part.vertices, part.triangles, begin, end);
}

// Turns every triangle round when the surface encloses a negative volume, so that the
// builders below need only wind consistently, not outwards.
inline void FaceOutwards(Soup& s) {
    if (MeasureSoup(s).volume >= 0.0) return;
    for (std::size_t i = 0; i + 2 < s.triangles.size(); i += 3) std::swap(s.triangles[i + 1], s.triangles[i + 2]);
}

// A solid prism over a polygon in the xz plane that every corner of which is seen from
// `centre` (a convex polygon, an L, a star), from y = y0 to y = y1.
inline Soup Prism(const std::vector<glm::vec2>& outline, glm::vec2 centre, float y0, float y1) {
    Soup s;
    const auto n = static_cast<std::uint32_t>(outline.size());
    for (const glm::vec2& p : outline) s.vertices.emplace_back(p.x, y0, p.y);
    for (const glm::vec2& p : outline) s.vertices.emplace_back(p.x, y1, p.y);
    const std::uint32_t bottomCentre = 2 * n;
    const std::uint32_t topCentre = 2 * n + 1;
    s.vertices.emplace_back(centre.x, y0, centre.y);
    s.vertices.emplace_back(centre.x, y1, centre.y);
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint32_t j = (i + 1) % n;
        s.triangles.insert(s.triangles.end(), {topCentre, n + i, n + j});
        s.triangles.insert(s.triangles.end(), {bottomCentre, j, i});
        s.triangles.insert(s.triangles.end(), {i, j, n + j});
        s.triangles.insert(s.triangles.end(), {i, n + j, n + i});
    }
    FaceOutwards(s);
    return s;
}

// A box from `low` to `high` with one vertex per corner (8 vertices, 12 triangles).
inline Soup Box(glm::vec3 low, glm::vec3 high) {
    Soup s;
    for (int k = 0; k < 8; ++k) {
        s.vertices.emplace_back(k & 1 ? high.x : low.x, k & 2 ? high.y : low.y, k & 4 ? high.z : low.z);
    }
    // Faces as corner quads wound consistently (x-, x+, y-, y+, z-, z+).
    const std::uint32_t quads[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
    for (const auto& q : quads) s.triangles.insert(s.triangles.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
    FaceOutwards(s);
    return s;
}

// A ring turned round the y axis: `profile` is a closed outline in (radius, y), `segments`
// steps round. Cut across the axis it gives a ring-shaped face: an outline with a hole.
inline Soup Lathe(const std::vector<glm::vec2>& profile, int segments) {
    Soup s;
    const auto p = static_cast<std::uint32_t>(profile.size());
    for (int j = 0; j < segments; ++j) {
        const float a = 6.2831853f * static_cast<float>(j) / static_cast<float>(segments);
        for (const glm::vec2& q : profile) s.vertices.emplace_back(q.x * std::cos(a), q.y, q.x * std::sin(a));
    }
    const auto seg = static_cast<std::uint32_t>(segments);
    for (std::uint32_t j = 0; j < seg; ++j) {
        for (std::uint32_t k = 0; k < p; ++k) {
            const std::uint32_t a = j * p + k, b = ((j + 1) % seg) * p + k;
            const std::uint32_t c = ((j + 1) % seg) * p + (k + 1) % p, d = j * p + (k + 1) % p;
            s.triangles.insert(s.triangles.end(), {a, b, c, a, c, d});
        }
    }
    FaceOutwards(s);
    return s;
}

// A closed sphere-like mesh with a radius per vertex (`radius(ring, step)`), so its cuts can
// be far from convex. Rings from pole to pole.
template <typename Radius>
Soup Blob(int rings, int steps, Radius radius) {
    Soup s;
    s.vertices.emplace_back(0.0f, radius(0, 0), 0.0f);
    for (int r = 1; r < rings; ++r) {
        const float polar = 3.1415927f * static_cast<float>(r) / static_cast<float>(rings);
        for (int k = 0; k < steps; ++k) {
            const float around = 6.2831853f * static_cast<float>(k) / static_cast<float>(steps);
            const float rad = radius(r, k);
            s.vertices.emplace_back(rad * std::sin(polar) * std::cos(around), rad * std::cos(polar),
                                    rad * std::sin(polar) * std::sin(around));
        }
    }
    s.vertices.emplace_back(0.0f, -radius(rings, 0), 0.0f);
    const auto st = static_cast<std::uint32_t>(steps);
    const auto ringStart = [st](int r) { return 1 + static_cast<std::uint32_t>(r - 1) * st; };
    const auto south = static_cast<std::uint32_t>(s.vertices.size() - 1);
    for (std::uint32_t k = 0; k < st; ++k) {
        const std::uint32_t k1 = (k + 1) % st;
        s.triangles.insert(s.triangles.end(), {0, ringStart(1) + k1, ringStart(1) + k});
        for (int r = 1; r + 1 < rings; ++r) {
            const std::uint32_t a = ringStart(r) + k, b = ringStart(r) + k1;
            const std::uint32_t c = ringStart(r + 1) + k1, d = ringStart(r + 1) + k;
            s.triangles.insert(s.triangles.end(), {a, b, c, a, c, d});
        }
        s.triangles.insert(s.triangles.end(), {south, ringStart(rings - 1) + k, ringStart(rings - 1) + k1});
    }
    FaceOutwards(s);
    return s;
}

inline std::shared_ptr<np::Mesh> ToMesh(const Soup& s, const std::string& name) {
    auto mesh = std::make_shared<np::Mesh>(name);
    mesh->SetVertices(s.vertices);
    mesh->SetTriangles(s.triangles);
    mesh->RecalculateNormals();
    return mesh;
}

// Everything a good cut keeps, checked on the cutter's two parts against the mesh cut:
// finite output, each part closed (its vector area vanishes), the volume shared out, each
// part's surface area equal to the input's share plus one cap of the cross-section's area, the
// caps lying flat without folds, and every vertex on its own side. Empty when all hold, else
// what failed. `openness` allows for an input that is not quite closed itself: the vector
// area it has before the cut.
inline std::string CheckCut(const MeshCutting::MeshCutter& cutter, const std::vector<glm::vec3>& vertices,
                            const std::vector<std::uint32_t>& triangles, const np::Plane& plane, double openness = 0.0) {
    const Measure input = MeasureTriangles(vertices, triangles);
    const MeshCutting::TempMesh& pos = cutter.PositiveMesh();
    const MeshCutting::TempMesh& neg = cutter.NegativeMesh();
    for (const MeshCutting::TempMesh* part : {&pos, &neg}) {
        for (const glm::vec3& v : part->vertices) {
            if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return "a vertex is not finite";
        }
        for (const glm::vec3& n : part->normals) {
            if (!std::isfinite(n.x) || !std::isfinite(n.y) || !std::isfinite(n.z)) return "a normal is not finite";
        }
        for (const glm::vec2& u : part->uvs) {
            if (!std::isfinite(u.x) || !std::isfinite(u.y)) return "a texture coordinate is not finite";
        }
        if (part->normals.size() != part->vertices.size() || part->uvs.size() != part->vertices.size()) {
            return "lists of different lengths";
        }
        for (const int i : part->triangles) {
            if (i < 0 || i >= part->VertexCount()) return "a triangle index outside the part";
        }
    }
    glm::vec3 low = vertices.front(), high = vertices.front();
    for (const glm::vec3& v : vertices) {
        low = glm::min(low, v);
        high = glm::max(high, v);
    }
    const double size = std::max(1e-3, static_cast<double>(glm::length(high - low)));
    const double areaTolerance = 1e-3 * input.area + 1e-5 * size * size + 2.0 * openness;
    const double volumeTolerance = 1e-3 * std::abs(input.volume) + 1e-5 * size * size * size;

    const Measure p = MeasurePart(pos);
    const Measure n = MeasurePart(neg);
    const Measure pSides = MeasurePart(pos, 0, static_cast<std::size_t>(cutter.positiveCapStart()));
    const Measure nSides = MeasurePart(neg, 0, static_cast<std::size_t>(cutter.negativeCapStart()));
    const Measure pCap = MeasurePart(pos, static_cast<std::size_t>(cutter.positiveCapStart()));
    const Measure nCap = MeasurePart(neg, static_cast<std::size_t>(cutter.negativeCapStart()));
    const double crossSection = glm::length(pSides.vectorArea);
    auto text = [](const char* what, double got, double want) {
        return std::string(what) + ": " + std::to_string(got) + " instead of " + std::to_string(want);
    };
    if (glm::length(p.vectorArea) > areaTolerance) return text("positive part not closed, vector area", glm::length(p.vectorArea), 0);
    if (glm::length(n.vectorArea) > areaTolerance) return text("negative part not closed, vector area", glm::length(n.vectorArea), 0);
    if (std::abs(pCap.area - crossSection) > areaTolerance) return text("positive cap area", pCap.area, crossSection);
    if (std::abs(nCap.area - crossSection) > areaTolerance) return text("negative cap area", nCap.area, crossSection);
    if (std::abs(pSides.area + nSides.area - input.area) > areaTolerance) {
        return text("the parts' sides do not add up to the input's area", pSides.area + nSides.area, input.area);
    }
    const double sum = static_cast<double>(pos.surfacearea) + static_cast<double>(neg.surfacearea);
    if (std::abs(sum - (input.area + 2.0 * crossSection)) > areaTolerance) {
        return text("surfacearea sum", sum, input.area + 2.0 * crossSection);
    }
    if (std::abs(static_cast<double>(pos.surfacearea) - p.area) > areaTolerance) return text("positive surfacearea", pos.surfacearea, p.area);
    if (std::abs(static_cast<double>(neg.surfacearea) - n.area) > areaTolerance) return text("negative surfacearea", neg.surfacearea, n.area);
    if (std::abs(p.volume + n.volume - input.volume) > volumeTolerance) return text("volume", p.volume + n.volume, input.volume);
    const float sideTolerance = 1e-4f * static_cast<float>(size);
    for (const glm::vec3& v : pos.vertices) {
        if (plane.GetDistanceToPoint(v) < -sideTolerance) return "a positive vertex on the negative side";
    }
    for (const glm::vec3& v : neg.vertices) {
        if (plane.GetDistanceToPoint(v) > sideTolerance) return "a negative vertex on the positive side";
    }
    return {};
}

}  // namespace slicing_test
