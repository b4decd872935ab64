#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/math/color.h"
#include "platform/math/geometry.h"

namespace np {

class Engine;
class Camera;
class Light;
class Mesh;
class MeshRenderer;
class ParticleBatch;

// One drawable object of the frame: an active, enabled mesh renderer whose object has a mesh.
struct RenderObject {
    MeshRenderer* renderer = nullptr;
    std::shared_ptr<Mesh> mesh;
    glm::mat4 model{1.0f};
    glm::mat3 normalMatrix{1.0f};
    Bounds worldBounds;
    int layer = 0;
    bool mirrored = false;  // negative scale turns the winding round
    bool cullable = true;   // false when the mesh has no bounds yet (never culled then)
    bool transparent = false;  // any of its materials is drawn blended
    // What it looks like, hashed (pose, mesh, shape weights, materials and their textures),
    // and for how many frames in a row that has not changed (MotionTracker).
    std::uint64_t appearance = 0;
    int stillFrames = 0;
    // The same for its shadow: only what changes the shape it casts (pose, mesh, shape
    // weights, whether it casts and is see-through). Paint landing on a nail changes its
    // appearance but not its shadow.
    std::uint64_t silhouette = 0;
    int silhouetteStillFrames = 0;
};

// Lights of the frame, already in the form the shaders take.
struct RenderLights {
    bool hasKey = false;
    bool keyCastsShadows = false;
    glm::vec3 keyDirection{0.0f, -1.0f, 0.0f};  // the way the light travels
    glm::vec3 keyColor{0.0f};                   // colour times intensity
    float shadowStrength = 0.0f;
    float shadowSoftness = 1.5f;
    glm::vec3 fillDirection{0.0f, -1.0f, 0.0f};
    glm::vec3 fillColor{0.0f};
    // Lamps; each surface is lit by the (at most two) whose range reaches its bounds.
    static constexpr int kMaxPoints = 8;
    int pointCount = 0;
    glm::vec3 pointPosition[kMaxPoints] = {};
    float pointRange[kMaxPoints] = {};
    glm::vec3 pointColor[kMaxPoints] = {};
    glm::vec3 sky{0.62f, 0.60f, 0.66f};
    glm::vec3 ground{0.44f, 0.36f, 0.32f};
    glm::vec3 rim{1.0f, 0.93f, 0.86f};
};

// Everything a frame draws, gathered from the loaded scenes in one walk.
struct RenderScene {
    std::vector<Camera*> cameras;  // active and enabled, by depth (stable)
    std::vector<RenderObject> objects;
    std::vector<ParticleBatch*> particles;
    RenderLights lights;
    Bounds bounds;  // of every object
    bool hasBounds = false;
};

// Fills `out` (reusing its storage) from the engine's loaded scenes.
void GatherRenderScene(Engine& engine, RenderScene& out);

// World-space box of a local box under a transform.
Bounds TransformBounds(const Bounds& local, const glm::mat4& model);

// The six planes of a view-projection matrix, normals pointing inwards.
struct Frustum {
    glm::vec4 planes[6];
    static Frustum FromMatrix(const glm::mat4& viewProjection);
    bool Intersects(const Bounds& box) const;
};

}  // namespace np
