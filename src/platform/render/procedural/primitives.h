#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/mesh.h"

namespace np {

// Smooth parametric meshes with outward normals and texture coordinates. Every shape is
// centred on its own origin unless its parameters say otherwise (a lathe profile is placed
// where its points are). Counts of segments are clamped to sensible minimums.

struct EllipsoidParams {
    glm::vec3 radii{0.5f};
    int segments = 24;  // around y
    int rings = 16;     // pole to pole
    // Degrees: latitude from -90 (bottom pole) to 90 (top pole); longitude 0..360 round y,
    // starting at +x and turning towards +z. A partial range leaves an open surface (a hair
    // cap, a dome, a lamp shade).
    glm::vec2 latitude{-90.0f, 90.0f};
    glm::vec2 longitude{0.0f, 360.0f};
};
std::shared_ptr<Mesh> MakeEllipsoid(const EllipsoidParams& p, const std::string& name = "Ellipsoid");

// A cylinder of `height` (between the centres of the end caps) capped by half spheres, along y.
struct CapsuleParams {
    float radius = 0.5f;
    float height = 1.0f;
    int segments = 20;
    int rings = 8;  // per half sphere
};
std::shared_ptr<Mesh> MakeCapsule(const CapsuleParams& p, const std::string& name = "Capsule");

// A cylinder or cone frustum along y (from -height/2 to height/2) whose rim edges are rounded
// by `round` (0: sharp).
struct FrustumParams {
    float radiusBottom = 0.5f;
    float radiusTop = 0.5f;
    float height = 1.0f;
    float round = 0.0f;
    int segments = 24;
    int roundSteps = 4;
    bool capBottom = true;
    bool capTop = true;
};
std::shared_ptr<Mesh> MakeFrustum(const FrustumParams& p, const std::string& name = "Cylinder");

// A box of `size` whose edges and corners are rounded with `radius`.
struct RoundedBoxParams {
    glm::vec3 size{1.0f};
    float radius = 0.1f;
    int roundSteps = 2;  // per 45 degrees of each rounded edge
};
std::shared_ptr<Mesh> MakeRoundedBox(const RoundedBoxParams& p, const std::string& name = "RoundedBox");

// A ring round y in the xz plane; `arc` degrees of it (360: closed).
struct TorusParams {
    float majorRadius = 0.5f;
    float minorRadius = 0.15f;
    int segments = 32;
    int sides = 12;
    float arc = 360.0f;
};
std::shared_ptr<Mesh> MakeTorus(const TorusParams& p, const std::string& name = "Torus");

// A profile in the (radius, height) half plane revolved round y. Corners are (r, y, round):
// the profile runs through them in order (bottom to top for a closed solid, starting and
// ending on the axis) and each corner is filleted with its own radius (0: a sharp crease).
struct LatheParams {
    std::vector<glm::vec3> corners;
    int segments = 24;
    int roundSteps = 4;
    float arc = 360.0f;
    float arcStart = 0.0f;  // degrees from +x towards +z where a partial arc begins
};
std::shared_ptr<Mesh> MakeLathe(const LatheParams& p, const std::string& name = "Lathe");

// A round tube along a smooth path through `points` (Catmull-Rom), its radius interpolated
// from `radii` (one per point, or one for all), with round or flat ends.
struct TubeParams {
    std::vector<glm::vec3> points;
    std::vector<float> radii{0.1f};
    int segments = 12;        // round the tube
    int stepsPerSpan = 6;     // along each span between points
    enum class Caps { None, Flat, Round } caps = Caps::Round;
};
std::shared_ptr<Mesh> MakeTube(const TubeParams& p, const std::string& name = "Tube");

}  // namespace np
