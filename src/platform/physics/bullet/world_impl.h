#pragma once

// Internal to the physics layer: the Bullet world behind a PhysicsWorld.

#include <array>
#include <cstdint>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>

#include "platform/physics/bullet/contact_tracker.h"
#include "platform/physics/bullet/physics_state.h"
#include "platform/physics/physics_world.h"

namespace np {

// Decides which Bullet objects may form pairs: never two parts of the same object, never two
// objects without a body between them, never layers told to ignore each other.
struct PairFilter : btOverlapFilterCallback {
    const std::array<std::uint32_t, PhysicsLayers::kCount>* ignore = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

struct PhysicsWorld::Impl {
    explicit Impl(PhysicsWorld& owner);
    ~Impl();

    // Brings Bullet in line with the components: poses, scales, layers, meshes, then any
    // structural change (colliders joining or leaving bodies, new shapes).
    void Sync();
    // One simulation step of `dt` seconds, with its contact callbacks.
    void Step(float dt);

    // --- world_sync.cpp ---------------------------------------------------------------------
    void Flush();
    void RefreshPose(Collider& c, ColliderState& s);
    void RefreshMesh(MeshCollider& c, ColliderState& s);
    void BuildShape(Collider& c, ColliderState& s);
    void PlaceStandalone(Collider& c, ColliderState& s);
    void RemoveStandalone(ColliderState& s);
    void RebuildBody(Rigidbody& b, BodyState& s);
    void ApplyBodyMode(Rigidbody& b, BodyState& s);
    void DestroyBody(BodyState& s);
    // Takes a collider out of its body at once, so that nothing keeps pointing at its shape.
    void DetachChild(Collider& c, ColliderState& s);
    void CleanPairs(btCollisionObject* object);
    // Wakes every body with a contact manifold against one of these objects.
    void WakeTouching(const std::vector<const btCollisionObject*>& objects);
    btTransform StandaloneTransform(const Collider& c, const ColliderState& s) const;
    btTransform ChildTransform(const Collider& c, const ColliderState& s) const;

    // --- Queries (physics_queries.cpp) ------------------------------------------------------
    bool Accepts(const Collider& c, LayerMask mask, bool triggers) const;
    bool HitsTriggers(QueryTriggerInteraction q) const;
    // A finite reach for a query of `maxDistance` along the ray: never past the scene.
    float Reach(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, const glm::vec3& pad) const;

    PhysicsWorld& owner;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    PairFilter filter;

    std::vector<Collider*> colliders;  // registered, in registration order
    std::vector<Rigidbody*> bodies;
    bool structureDirty = true;
    std::uint64_t nextId = 1;

    glm::vec3 gravity = PhysicsWorld::kDefaultGravity;
    bool hitTriggers = true;
    float contactOffset = 0.01f;
    std::array<std::uint32_t, PhysicsLayers::kCount> ignore{};  // bit j of [i]: i and j ignore each other
    bool refilterAll = false;

    ContactTracker contacts;
    bool stepping = false;
    std::vector<const btCollisionObject*> moved;  // scratch for Sync
};

}  // namespace np
