#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/render/mesh.h"
#include "platform/render/procedural/recipe_json.h"

namespace np {

// One step of a recipe shape target: a move, a scaling or a turn of the vertices, weighted
// per vertex by an optional sphere of influence (full at its centre, none at its radius) and an
// optional ramp along an axis (none at `from`, full at `to`, raised to `power`), and limited to
// one sub-mesh if asked. A target's steps add up.
struct Deformer {
    enum class Kind { Translate, Scale, Rotate };
    Kind kind = Kind::Translate;
    glm::vec3 offset{0.0f};   // translate
    glm::vec3 factor{1.0f};   // scale, about `pivot`
    glm::vec3 axis{1, 0, 0};  // rotate, about `pivot`
    float angle = 0.0f;       // degrees
    glm::vec3 pivot{0.0f};

    bool sphere = false;
    glm::vec3 sphereCenter{0.0f};
    float sphereRadius = 1.0f;
    bool ramp = false;
    glm::vec3 rampAxis{0, 1, 0};
    float rampFrom = 0.0f, rampTo = 1.0f, power = 1.0f;
    int subMesh = -1;  // -1: every sub-mesh

    float WeightAt(const glm::vec3& p) const;
    glm::vec3 Apply(const glm::vec3& p) const;  // the moved point at full weight
};

// {"type": "translate" | "scale" | "rotate", "offset", "factor", "axis", "angle", "pivot",
//  "sphere": {"center", "radius"}, "ramp": {"axis", "from", "to", "power"}, "submesh"}
Deformer ParseDeformer(ParamReader& params);
// Mirrors a deformer across x = 0 (for the right-hand copy of a mirrored part).
Deformer MirroredDeformer(const Deformer& d);

// The vertex positions of `mesh` after all deformers, each weighted per vertex.
std::vector<glm::vec3> DeformedPositions(const Mesh& mesh, const std::vector<Deformer>& steps);

// Soft darkening of vertex colours near points: ambient occlusion baked where objects meet
// (under a jar, where a wall meets the floor). Strength 0..1 at the centre, none at the radius.
struct Occluder {
    glm::vec3 center{0.0f};
    glm::vec3 radius{1.0f};  // per axis: an ellipsoid of influence
    float strength = 0.5f;
};
Occluder ParseOccluder(ParamReader& params);
void ApplyOccluders(Mesh& mesh, const std::vector<Occluder>& occluders);

}  // namespace np
