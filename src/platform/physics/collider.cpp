/*
 * Ties collider components to the PhysicsWorld of their engine. Enabling registers a collider,
 * disabling or destroying it unregisters it, and changed settings are only marked in the world, to
 * be picked up at a later sync. Raycast therefore syncs before it tests, while bounds reads the
 * transform directly and needs no world.
 */
#include "platform/physics/collider.h"

#include <atomic>

#include "platform/log/log.h"
#include "platform/physics/bullet/physics_state.h"
#include "platform/physics/narrowphase/collider_geometry.h"
#include "platform/physics/narrowphase/collider_tests.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/game_object.h"

namespace np {

namespace {

void WarnNoWorld(const Collider& c) {
    // Shared by all colliders, so the warning appears once per process; exchange lets just one
    // thread through.
    static std::atomic<bool> warned{false};
    if (warned.exchange(true)) return;
    Log::Warning("a collider on '" + c.gameObject().name() +
                 "' was enabled but its engine has no PhysicsWorld; colliders take part in nothing until one is made");
}

}  // namespace

Collider::Collider(ColliderShape kind) : shapeKind_(kind), state_(std::make_unique<ColliderState>(*this)) {}

Collider::~Collider() {
    // The subclass part is already destroyed here, so nothing called from this point may use it.
    if (state_->world && state_->registered) state_->world->Unregister(*this);
}

void Collider::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::Find(engine())) {
        world->Register(*this);
    } else {
        WarnNoWorld(*this);
    }
}

void Collider::OnDisable() {
    if (state_->world) state_->world->Unregister(*this);
}

void Collider::ShapeChanged() {
    if (state_->world) state_->world->MarkChanged(*this);
}

void Collider::SetTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

Rigidbody* Collider::attachedBody() const {
    Rigidbody* body = gameObject().GetComponent<Rigidbody>();
    return body && body->isActiveAndEnabled() ? body : nullptr;
}

Bounds Collider::bounds() const {
    const ColliderState& s = *state_;
    const phys::Aabb* cooked = nullptr;
    if (shapeKind_ == ColliderShape::Mesh && s.mesh) {
        const auto& mesh = static_cast<const MeshCollider*>(this)->sharedMesh();
        // Cooked bounds are used only while they match the current mesh and revision; otherwise
        // WorldBounds gets null.
        if (mesh && mesh.get() == s.cookedMesh && mesh->revision() == s.cookedRevision) cooked = &s.mesh->bounds();
    }
    return phys::WorldBounds(*this, phys::PoseOf(transform()), cooked);
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    ColliderState& s = *state_;
    if (!s.world || !s.registered) return false;
    s.world->SyncTransforms();
    // Checked after the sync, which may have built or removed the shape. The negated comparison
    // also turns away a NaN distance.
    if (!s.registered || !s.hasShape || !(maxDistance >= 0.0f) || ray.direction == glm::vec3(0.0f)) return false;
    return phys::RayCollider(*this, s, ray, maxDistance, hit);
}

// --- Hit and contact records -------------------------------------------------------------------

GameObject* RaycastHit::gameObject() const {
    Collider* c = collider();
    return c ? &c->gameObject() : nullptr;
}

Transform* RaycastHit::transform() const {
    Collider* c = collider();
    return c ? &c->transform() : nullptr;
}

Rigidbody* RaycastHit::rigidbody() const {
    Collider* c = collider();
    // Looked up at the time of the call, so a body disabled since the hit reads as none.
    return c ? c->attachedBody() : nullptr;
}

Transform* Collision::transform() const {
    GameObject* o = otherObject_.get();
    return o ? &o->transform() : nullptr;
}

}  // namespace np
