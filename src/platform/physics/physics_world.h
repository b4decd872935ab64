#pragma once

#include <limits>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine.h"
#include "platform/math/geometry.h"
#include "platform/physics/physics_layers.h"
#include "platform/physics/raycast_hit.h"

namespace np {

class Collider;
class Rigidbody;

// The physics of one engine: its colliders and bodies, the fixed-step simulation (over Bullet)
// and the scene queries. Made at start-up next to the engine and destroyed before it, like the
// Tweener; game code finds it with PhysicsWorld::Of(engine).
//
// Stepping: after every round of FixedUpdate the world steps by time().fixedDeltaTime. Each
// step first brings colliders and bodies in line with their transforms and meshes, then
// simulates, moves the transforms of dynamic bodies, and finally delivers the step's contact
// callbacks (see CollisionListener).
//
// Queries see the scene as it is at the call: transforms changed since the last step, colliders
// enabled or disabled, and edited meshes all count at once. A collider that the ray starts
// inside, or that a swept shape touches at its start, is not reported (tools cast from inside
// their own colliders). Rays and sweeps meet mesh colliders only from the front of their
// triangles. Ties on distance go to the collider enabled first.
//
// Multi-hit order: RaycastNonAlloc and RaycastAll give one hit per collider (its nearest), in
// the order the colliders were first enabled in this world, NOT by distance; a buffer smaller
// than the number of hits keeps the first ones in that order. OverlapSphere lists colliders in
// the same order.
class PhysicsWorld : public FrameSystem {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // Gravity in world units per second squared. The authored launch numbers of the game (the
    // cutter's sliver impulse and ballistic speed, the 0.5 drag) were tuned against this
    // standard value, so it stays the default even though the parlour is about 12 units to the
    // metre; SetGravity changes it.
    static constexpr glm::vec3 kDefaultGravity{0.0f, -9.81f, 0.0f};

    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world made for an engine; null when there is none.
    static PhysicsWorld* Find(const Engine& engine);
    // As Find, but throws std::logic_error when the engine has no world.
    static PhysicsWorld& Of(Engine& engine);

    Engine& engine() const { return engine_; }

    // --- Settings ---------------------------------------------------------------------------
    glm::vec3 gravity() const;
    void SetGravity(const glm::vec3& gravity);
    // Whether queries see triggers when they ask for QueryTriggerInteraction::UseGlobal.
    bool queriesHitTriggers() const;
    void SetQueriesHitTriggers(bool hit);
    // Solid colliders closer than this count as touching (OnCollisionEnter fires). World units.
    float contactOffset() const;
    void SetContactOffset(float offset);
    // Layers that ignore each other neither collide nor report contacts. Queries ignore this.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;

    // --- Queries ----------------------------------------------------------------------------
    // The nearest hit along the ray within maxDistance (inclusive).
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                 LayerMask mask = kDefaultRaycastLayers,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    bool Raycast(const Ray& ray, float maxDistance = kInfinity, LayerMask mask = kDefaultRaycastLayers,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Fills the caller's buffer in the multi-hit order (see the class note); returns how many.
    int RaycastNonAlloc(const Ray& ray, RaycastHit* results, int capacity, float maxDistance = kInfinity,
                        LayerMask mask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                       LayerMask mask = kDefaultRaycastLayers,
                                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The nearest hit on the segment from start to end.
    bool Linecast(const glm::vec3& start, const glm::vec3& end, RaycastHit& hit,
                  LayerMask mask = kDefaultRaycastLayers,
                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // A sphere swept from origin along direction; the first collider it meets.
    bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                    float maxDistance = kInfinity, LayerMask mask = kDefaultRaycastLayers,
                    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // A box (half extents, turned by orientation) swept from centre along direction.
    bool BoxCast(const glm::vec3& centre, const glm::vec3& halfExtents, const glm::vec3& direction, RaycastHit& hit,
                 const glm::quat& orientation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f), float maxDistance = kInfinity,
                 LayerMask mask = kDefaultRaycastLayers,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider that the sphere touches or overlaps (a mesh collider only where its
    // surface is inside the sphere).
    std::vector<Collider*> OverlapSphere(const glm::vec3& centre, float radius,
                                         LayerMask mask = kDefaultRaycastLayers,
                                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    int OverlapSphereNonAlloc(const glm::vec3& centre, float radius, Collider** results, int capacity,
                              LayerMask mask = kDefaultRaycastLayers,
                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    bool CheckSphere(const glm::vec3& centre, float radius, LayerMask mask = kDefaultRaycastLayers,
                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // --- Stepping ---------------------------------------------------------------------------
    void OnFixedStep() override;
    // One step of `seconds` (what OnFixedStep does with the fixed step length).
    void Simulate(float seconds);
    // Brings the physics in line with every transform, mesh and component change now. Queries
    // and steps do this by themselves.
    void SyncTransforms();

    int colliderCount() const;
    int bodyCount() const;

    // --- Used by the components -------------------------------------------------------------
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);
    void MarkChanged(Collider& collider);
    void MarkChanged(Rigidbody& body);

    struct Impl;

private:
    Engine& engine_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace np
