/*
 * Turns recipe entries into vertex moves and baked darkening for generated meshes. The parsers
 * read an entry into a plain struct, so the functions that walk a mesh only do arithmetic.
 * DeformedPositions asks WeightAt how strongly a step acts on a point and Apply where the point
 * would go at full strength, then adds up the weighted differences. ApplyOccluders uses the same
 * smooth falloff to scale vertex colours and hands them back to the mesh.
 */
#include "platform/render/procedural/deformers.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

namespace np {

float Deformer::WeightAt(const glm::vec3& p) const {
    float w = 1.0f;
    if (sphere) {
        // The lower bound keeps a zero radius from dividing by zero.
        const float d = glm::distance(p, sphereCenter) / std::max(sphereRadius, 1e-6f);
        const float f = std::clamp(1.0f - d, 0.0f, 1.0f);
        // Smoothstep: half way out f is 0.5 and the weight 0.5, a quarter of the way out f is 0.75
        // and the weight about 0.84. Its slope is zero at both ends, so the edge of the sphere
        // leaves no crease.
        w *= f * f * (3.0f - 2.0f * f);
    }
    if (ramp) {
        const float span = rampTo - rampFrom;
        // `from` may lie above `to`: from 1 to 0, a point at 0.25 gets -0.75 / -1 = 0.75. When
        // both ends coincide the ramp counts as full instead of dividing by zero.
        const float f = std::abs(span) < 1e-9f ? 1.0f : std::clamp((glm::dot(p, rampAxis) - rampFrom) / span, 0.0f, 1.0f);
        w *= std::pow(f, power);
    }
    return w;
}

glm::vec3 Deformer::Apply(const glm::vec3& p) const {
    switch (kind) {
        case Kind::Translate: return p + offset;
        case Kind::Scale: return pivot + (p - pivot) * factor;
        case Kind::Rotate: {
            // A zero axis cannot be normalised, which is why ParseDeformer checks its length.
            const glm::quat q = glm::angleAxis(glm::radians(angle), glm::normalize(axis));
            return pivot + q * (p - pivot);
        }
    }
    return p;
}

// Reads only the keys of the chosen type; the fields of the other types keep their defaults.
Deformer ParseDeformer(ParamReader& r) {
    Deformer d;
    const std::string type = r.String("type", "translate");
    if (type == "translate") {
        d.kind = Deformer::Kind::Translate;
        d.offset = r.Vec3("offset", d.offset, kOffsetRange);
    } else if (type == "scale") {
        d.kind = Deformer::Kind::Scale;
        d.factor = r.Vec3("factor", d.factor, kScaleRange);
        d.pivot = r.Vec3("pivot", d.pivot, kOffsetRange);
    } else if (type == "rotate") {
        d.kind = Deformer::Kind::Rotate;
        d.axis = r.Vec3("axis", d.axis, kFactorRange);
        if (glm::length(d.axis) < 1e-6f) r.Fail("axis", "must not be zero");
        d.angle = r.Float("angle", 0.0f, kAngleRange);
        d.pivot = r.Vec3("pivot", d.pivot, kOffsetRange);
    } else {
        r.Fail("type", "unknown deformer \"" + type + "\" (known: translate, scale, rotate)");
    }
    if (auto sphere = r.Raw("sphere")) {
        ParamReader s(*sphere, r.file(), JsonPathKey(r.path(), "sphere"));
        d.sphere = true;
        d.sphereCenter = s.Vec3("center", glm::vec3(0.0f), kOffsetRange);
        d.sphereRadius = s.Float("radius", 1.0f, kPositiveSize);
        s.Finish();
    }
    if (auto ramp = r.Raw("ramp")) {
        ParamReader s(*ramp, r.file(), JsonPathKey(r.path(), "ramp"));
        d.ramp = true;
        d.rampAxis = s.Vec3("axis", d.rampAxis, kFactorRange);
        if (glm::length(d.rampAxis) < 1e-6f) s.Fail("axis", "must not be zero");
        // With unit length, `from` and `to` are distances along the axis; an axis of (0, 2, 0)
        // would otherwise double every projection.
        d.rampAxis = glm::normalize(d.rampAxis);
        d.rampFrom = s.Float("from", 0.0f, kOffsetRange);
        d.rampTo = s.Float("to", 1.0f, kOffsetRange);
        d.power = s.Float("power", 1.0f, Positive(1000.0));
        s.Finish();
    }
    d.subMesh = r.Int("submesh", -1, -1, 63);
    r.Finish();
    return d;
}

Deformer MirroredDeformer(const Deformer& d) {
    // The copy keeps what a mirror leaves alone: scale factors, angle, radius and the ramp's
    // range. The range still fits because axis and points both change sign in x, so their dot
    // product stays the same.
    Deformer m = d;
    auto flip = [](glm::vec3 v) { return glm::vec3(-v.x, v.y, v.z); };
    m.offset = flip(d.offset);
    m.pivot = flip(d.pivot);
    m.sphereCenter = flip(d.sphereCenter);
    m.rampAxis = flip(d.rampAxis);
    // A turn seen in a mirror goes the other way: mirror the axis as a pseudo-vector.
    m.axis = glm::vec3(d.axis.x, -d.axis.y, -d.axis.z);
    return m;
}

std::vector<glm::vec3> DeformedPositions(const Mesh& mesh, const std::vector<Deformer>& steps) {
    std::vector<glm::vec3> out = mesh.vertices();
    // A vertex in no triangle stays at -1 and is passed over by steps limited to a sub-mesh; one
    // shared by several sub-meshes counts for the last of them.
    std::vector<int> subMeshOf(out.size(), -1);
    for (int s = 0; s < mesh.subMeshCount(); ++s)
        for (std::uint32_t i : mesh.triangles(s)) subMeshOf[i] = s;
    for (const Deformer& d : steps) {
        for (std::size_t i = 0; i < out.size(); ++i) {
            if (d.subMesh >= 0 && subMeshOf[i] != d.subMesh) continue;
            // Weight and move are taken from the undeformed position, so no step sees the result
            // of another: moves by (1, 0, 0) and (0, 1, 0) add up to (1, 1, 0) in either order.
            const glm::vec3& p = mesh.vertices()[i];
            const float w = d.WeightAt(p);
            if (w <= 0.0f) continue;
            out[i] += (d.Apply(p) - p) * w;
        }
    }
    return out;
}

Occluder ParseOccluder(ParamReader& r) {
    Occluder o;
    o.center = r.Vec3("center", o.center, kOffsetRange);
    o.radius = r.Vec3("radius", o.radius, kSizeRange);
    // ApplyOccluders divides by each component.
    if (o.radius.x <= 0 || o.radius.y <= 0 || o.radius.z <= 0) r.Fail("radius", "must be greater than 0");
    o.strength = std::clamp(r.Float("strength", o.strength, kUnitRange), 0.0f, 1.0f);
    r.Finish();
    return o;
}

void ApplyOccluders(Mesh& mesh, const std::vector<Occluder>& occluders) {
    if (occluders.empty()) return;
    std::vector<glm::vec4> colors = mesh.colors();
    // Vertices without a colour start white, which is what an empty colour list means.
    colors.resize(mesh.vertices().size(), glm::vec4(1.0f));
    for (std::size_t i = 0; i < colors.size(); ++i) {
        float light = 1.0f;
        for (const Occluder& o : occluders) {
            // Dividing per axis turns the ellipsoid into a unit sphere: with radius (2, 1, 1), a
            // point 1 away along x has d = 0.5.
            const float d = glm::length((mesh.vertices()[i] - o.center) / o.radius);
            const float f = std::clamp(1.0f - d, 0.0f, 1.0f);
            // Overlapping occluders multiply. At d = 0.5 and strength 0.5 one leaves 0.75 of the
            // light, two such leave 0.5625; with strength at most 1 the result never drops below
            // zero.
            light *= 1.0f - o.strength * f * f * (3.0f - 2.0f * f);
        }
        colors[i] = glm::vec4(glm::vec3(colors[i]) * light, colors[i].a);
    }
    mesh.SetColors(std::move(colors));
}

}  // namespace np
