#pragma once

// Internal to the physics layer: what the world keeps per collider and per body. Included only
// by the physics sources, never by game code (it brings in Bullet).

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/narrowphase/collision_mesh.h"
#include "platform/physics/narrowphase/convex_hull.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace np {

class Mesh;
class PhysicsWorld;

// World pose and lossy scale of an object, as the physics last saw them.
struct ColliderPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
};

// Remembers the local pose of a transform and of each of its parents, so that asking whether
// the world pose changed costs a few comparisons per level instead of a matrix product; it runs
// for every collider before every query.
class PoseWatch {
public:
    // True when the transform or a parent moved, turned, scaled or was reparented since Take.
    bool Changed(const Transform& t) const {
        if (count_ < 0 || count_ > kLevels) return true;
        int i = 0;
        for (const Transform* x = &t; x; x = x->parent(), ++i) {
            if (i >= count_) return true;
            const Level& l = levels_[static_cast<size_t>(i)];
            if (l.t != x || l.p != x->localPosition() || l.r != x->localRotation() || l.s != x->localScale()) return true;
        }
        return i != count_;
    }
    void Take(const Transform& t) {
        count_ = 0;
        for (const Transform* x = &t; x; x = x->parent()) {
            if (count_ == kLevels) {
                count_ = kLevels + 1;  // too deep to watch: always look again
                return;
            }
            levels_[static_cast<size_t>(count_++)] = {x, x->localPosition(), x->localRotation(), x->localScale()};
        }
    }
    void Invalidate() { count_ = -1; }

private:
    struct Level {
        const Transform* t = nullptr;
        glm::vec3 p{0.0f};
        glm::quat r{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 s{1.0f};
    };
    static constexpr int kLevels = 8;
    std::array<Level, kLevels> levels_{};
    int count_ = -1;
};

// What a Bullet object's user pointer points at.
struct ProxyTag {
    enum class Kind { Collider, Body };
    explicit ProxyTag(Kind k) : kind(k) {}
    Kind kind;
    int layer = 0;              // the object's layer as the pair filter sees it
    GameObject* gameObject = nullptr;
};

struct ColliderState : ProxyTag {
    explicit ColliderState(Collider& c) : ProxyTag(Kind::Collider), owner(&c) {}

    Collider* owner;
    PhysicsWorld* world = nullptr;
    std::uint64_t id = 0;          // query order: when first enabled in `world`
    bool registered = false;

    // Pose as of the last sync.
    PoseWatch watch;
    ColliderPose pose;
    bool poseDirty = true;         // the Bullet object needs the new pose
    bool boundsDirty = false;      // the shape's extent changed in place (mesh refit)
    bool layerDirty = false;
    bool onBodyObject = false;     // a registered body shares the object (sets the pair rules)

    // Cooked geometry of mesh colliders.
    std::unique_ptr<phys::CollisionMesh> mesh;
    std::unique_ptr<phys::ConvexHull> hull;
    const Mesh* cookedMesh = nullptr;
    std::uint64_t cookedRevision = 0;
    bool cookedConvex = false;
    bool forceRecook = true;

    // Bullet side. `shape` is built for `shapeScale`; hasShape is false for an empty mesh.
    std::unique_ptr<btCollisionShape> shape;
    glm::vec3 shapeScale{1.0f};
    bool hasShape = false;
    bool shapeDirty = true;
    bool flagsDirty = true;
    std::unique_ptr<btCollisionObject> standalone;  // own Bullet object: no body, or a trigger
    Rigidbody* body = nullptr;                  // a solid part of this body's compound
    int childIndex = -1;                        // its place in that compound
};

struct BodyState : ProxyTag {
    explicit BodyState(Rigidbody& b) : ProxyTag(Kind::Body), owner(&b) {}

    Rigidbody* owner;
    PhysicsWorld* world = nullptr;
    bool registered = false;
    bool dirty = true;             // compound, mass or mode to rebuild

    PoseWatch watch;
    ColliderPose pose;
    bool poseDirty = true;
    bool layerDirty = false;

    bool hasMoveTarget = false;
    bool moveRotation = false;
    glm::vec3 movePosition{0.0f};
    glm::quat moveRotationTarget{1.0f, 0.0f, 0.0f, 0.0f};

    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btEmptyShape> empty;
    std::unique_ptr<btRigidBody> rigid;
    // A body of one convex collider without offset uses that collider's shape itself (Bullet
    // sweeps only convex bodies for continuous collision); null when it uses `compound`.
    btCollisionShape* directShape = nullptr;
    std::vector<Collider*> children;  // in id order
    bool inWorld = false;
};

// The one door from the physics sources into the components' private parts.
struct PhysicsAccess {
    static ColliderState& State(const Collider& c) { return *c.state_; }
    static BodyState& State(const Rigidbody& b) { return *b.state_; }
    static MeshCollider::CookStats& Stats(MeshCollider& m) { return m.stats_; }
    static glm::vec3& StoredVelocity(Rigidbody& b) { return b.velocity_; }
    static glm::vec3& StoredAngularVelocity(Rigidbody& b) { return b.angularVelocity_; }
    static glm::vec3& PendingAcceleration(Rigidbody& b) { return b.pendingAcceleration_; }
    static Collision& Fill(Collision& c, Collider* other, GameObject* otherObject, Rigidbody* otherBody, int layer,
                           std::vector<ContactPoint> contacts, const glm::vec3& relativeVelocity,
                           const glm::vec3& impulse) {
        c.other_ = other;
        c.otherObject_ = otherObject;
        c.otherBody_ = otherBody;
        c.otherLayer_ = layer;
        c.contacts_ = std::move(contacts);
        c.relativeVelocity_ = relativeVelocity;
        c.impulse_ = impulse;
        return c;
    }
};

inline btVector3 ToBt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
inline glm::vec3 ToGlm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline glm::quat ToGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBt(const glm::vec3& p, const glm::quat& q) { return btTransform(ToBt(q), ToBt(p)); }

}  // namespace np
