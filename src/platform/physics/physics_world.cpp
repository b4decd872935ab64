/*
 * Runs a Bullet world for one engine and carries poses and velocities between it and the game's
 * components. Registering or changing a collider or body only lists it and marks it dirty. Each
 * step first syncs, then hands move targets, accelerations and drag to Bullet, advances it once,
 * writes the resulting poses back to the Transforms and delivers the contacts last. A process-wide
 * table maps each engine to the world that serves it.
 */
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/log/log.h"
#include "platform/physics/bullet/world_impl.h"
#include "platform/physics/narrowphase/collider_geometry.h"

namespace np {

namespace {

struct Registration {
    const Engine* engine;
    PhysicsWorld* world;
};

// A function-local static is built on first use, so it is ready however early the first world is
// made.
std::vector<Registration>& Registry() {
    static std::vector<Registration> registry;
    return registry;
}

template <class T>
void Erase(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

// --- Pair rules ----------------------------------------------------------------------------------

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    // Returning false keeps the pair out of Bullet's pair cache, so no contacts are computed for
    // it. The user pointer of each object must be null or point to a ProxyTag.
    const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    const auto* t0 = static_cast<const ProxyTag*>(o0->getUserPointer());
    const auto* t1 = static_cast<const ProxyTag*>(o1->getUserPointer());
    if (!t0 || !t1) return false;
    if (t0->gameObject == t1->gameObject) return false;  // parts of one object never touch each other
    auto movable = [](const ProxyTag* t) {
        // The cast relies on each tag that is not a Body being the start of a ColliderState.
        return t->kind == ProxyTag::Kind::Body || static_cast<const ColliderState*>(t)->onBodyObject;
    };
    if (!movable(t0) && !movable(t1)) return false;  // two static colliders
    // Clamping keeps both the row index and the shift in range: layer 40 is treated as 31.
    const int l0 = std::clamp(t0->layer, 0, PhysicsLayers::kCount - 1);
    const int l1 = std::clamp(t1->layer, 0, PhysicsLayers::kCount - 1);
    // One row is enough, because IgnoreLayerCollision writes the bit in both rows.
    return ((*ignore)[static_cast<size_t>(l0)] & (1u << l1)) == 0;
}

// --- The Bullet world ----------------------------------------------------------------------------

PhysicsWorld::Impl::Impl(PhysicsWorld& o)
    : owner(o),
      dispatcher(&configuration),
      world(&dispatcher, &broadphase, &solver, &configuration) {
    // The filter reads the matrix through this pointer, so later edits to it apply to new pairs
    // without being copied over.
    filter.ignore = &ignore;
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    // Static colliders are moved by hand (Sync updates their boxes); the step only refreshes the
    // boxes of moving bodies.
    world.setForceUpdateAllAabbs(false);
    world.setGravity(ToBt(gravity));
}

PhysicsWorld::Impl::~Impl() {
    // Components outlive the world: take every Bullet object out before Bullet goes away.
    for (Rigidbody* b : bodies) {
        BodyState& s = PhysicsAccess::State(*b);
        DestroyBody(s);
        // With the world cleared, a component that is unregistered or changed later fails the
        // s.world test and returns before it could touch the destroyed Impl.
        s.registered = false;
        s.world = nullptr;
    }
    for (Collider* c : colliders) {
        ColliderState& s = PhysicsAccess::State(*c);
        RemoveStandalone(s);
        s.body = nullptr;
        s.shape.reset();
        s.hasShape = false;
        s.registered = false;
        s.world = nullptr;
    }
}

void PhysicsWorld::Impl::Step(float dt) {
    // Written as a negated comparison so that NaN is refused too, along with zero and negative
    // steps; isfinite refuses infinity. A refused step delivers no contacts either.
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;
    Sync();
    for (Rigidbody* b : bodies) {
        BodyState& s = PhysicsAccess::State(*b);
        if (!s.rigid) continue;
        if (!b->isKinematic()) {
            if (s.hasMoveTarget) {
                // Dynamic bodies go there at once and move on from there.
                const btTransform t = ToBt(s.movePosition, s.moveRotation ? s.moveRotationTarget : s.pose.rotation);
                s.rigid->setWorldTransform(t);
                s.rigid->setInterpolationWorldTransform(t);
                s.rigid->activate(true);
            }
            glm::vec3& pending = PhysicsAccess::PendingAcceleration(*b);
            // The pending acceleration becomes a velocity change for this step only: 10 over 0.02
            // s adds 0.2, and the store is then zeroed.
            glm::vec3 v = ToGlm(s.rigid->getLinearVelocity()) + pending * dt;
            // Bullet does not move a sleeping body whatever its velocity, so it is woken when
            // there is something to add.
            if (pending != glm::vec3(0.0f)) s.rigid->activate(true);
            pending = glm::vec3(0.0f);
            glm::vec3 w = ToGlm(s.rigid->getAngularVelocity());
            // This factor stays between 0 and 1 however large the drag, so drag slows a body but
            // cannot reverse it. A drag of 5 at 0.02 s gives 1 / 1.1, about 0.909; a negative drag
            // counts as 0.
            v *= 1.0f / (1.0f + std::max(b->drag(), 0.0f) * dt);
            w *= 1.0f / (1.0f + std::max(b->angularDrag(), 0.0f) * dt);
            s.rigid->setLinearVelocity(ToBt(v));
            s.rigid->setAngularVelocity(ToBt(w));
        } else if (s.hasMoveTarget) {
            // The old pose stays as the interpolation pose: Bullet moves the body through the step
            // with the velocity that takes, so that it pushes what it meets.
            const glm::quat rot = s.moveRotation ? s.moveRotationTarget : s.pose.rotation;
            s.rigid->setWorldTransform(ToBt(s.movePosition, rot));
            s.rigid->activate(true);
        }
    }
    // The flag covers only Bullet's own step and is down again before Transforms are written and
    // contacts delivered.
    stepping = true;
    // With zero substeps Bullet advances once by exactly dt, instead of saving up time for fixed
    // steps of its own.
    world.stepSimulation(dt, 0, dt);
    stepping = false;
    for (Rigidbody* b : bodies) {
        BodyState& s = PhysicsAccess::State(*b);
        if (!s.rigid) continue;
        // Must be worked out before the target is cleared below. A kinematic body without a target
        // and a sleeping dynamic body are not written back, so their Transforms stay as they are.
        const bool bodyMoved = s.hasMoveTarget || (!b->isKinematic() && s.rigid->isActive());
        // A target lasts for one step. A body that has no Bullet object yet was skipped above and
        // keeps its target.
        s.hasMoveTarget = false;
        s.moveRotation = false;
        if (!bodyMoved) continue;
        const btTransform& t = s.rigid->getWorldTransform();
        Transform& transform = b->transform();
        transform.SetPositionAndRotation(ToGlm(t.getOrigin()), glm::normalize(ToGlm(t.getRotation())));
        s.watch.Take(transform);
        // The rotation kept here is what a later move target without a rotation of its own falls
        // back on.
        s.pose = phys::PoseOf(transform);
    }
    // Contacts wait until every pose is written back, so whatever Deliver sets off finds the
    // objects where the step left them.
    contacts.Collect(dispatcher, contactOffset);
    contacts.Deliver();
}

// --- PhysicsWorld ----------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>(*this)) {
    auto& registry = Registry();
    auto it = std::find_if(registry.begin(), registry.end(), [&](const Registration& r) { return r.engine == &engine; });
    if (it != registry.end()) {
        Log::Warning("a second PhysicsWorld was made for one engine; the newer one now serves PhysicsWorld::Of");
        // The older world no longer has an entry, so its destructor, which erases by world and not
        // by engine, leaves the newer one registered.
        it->world = this;
    } else {
        registry.push_back({&engine, this});
    }
    engine_.AddSystem(*this);
    // Colliders and bodies enabled before the world existed join it now.
    for (Rigidbody* b : engine.FindObjectsOfType<Rigidbody>()) {
        if (b->isActiveAndEnabled()) Register(*b);
    }
    // The order of the two loops does not matter: a collider arrives with flagsDirty set, and a
    // body sets it on colliders already listed.
    for (Collider* c : engine.FindObjectsOfType<Collider>()) {
        if (c->isActiveAndEnabled()) Register(*c);
    }
}

PhysicsWorld::~PhysicsWorld() {
    // Leaves the engine first, so that no fixed step can reach a world whose impl_ is gone.
    engine_.RemoveSystem(*this);
    impl_.reset();
    auto& registry = Registry();
    registry.erase(std::remove_if(registry.begin(), registry.end(), [&](const Registration& r) { return r.world == this; }),
                   registry.end());
}

PhysicsWorld* PhysicsWorld::Find(const Engine& engine) {
    for (const Registration& r : Registry()) {
        if (r.engine == &engine) return r.world;
    }
    return nullptr;
}

// For callers that cannot do without a world; Find returns null instead of throwing.
PhysicsWorld& PhysicsWorld::Of(Engine& engine) {
    if (PhysicsWorld* found = Find(engine)) return *found;
    throw std::logic_error("no PhysicsWorld exists for this engine: make an np::PhysicsWorld(engine) at start-up, "
                           "before any object asks for physics");
}

glm::vec3 PhysicsWorld::gravity() const { return impl_->gravity; }

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    impl_->gravity = gravity;
    impl_->world.setGravity(ToBt(gravity));
    // Bullet's world call passes gravity on to awake bodies only, and knows nothing of useGravity.
    // This loop reaches the sleeping ones as well, sets zero where gravity is off, and wakes each
    // body so that the change takes effect.
    for (Rigidbody* b : impl_->bodies) {
        BodyState& s = PhysicsAccess::State(*b);
        if (!s.rigid) continue;
        s.rigid->setGravity(b->useGravity() ? ToBt(gravity) : btVector3(0, 0, 0));
        s.rigid->activate(true);
    }
}

bool PhysicsWorld::queriesHitTriggers() const { return impl_->hitTriggers; }
void PhysicsWorld::SetQueriesHitTriggers(bool hit) { impl_->hitTriggers = hit; }
float PhysicsWorld::contactOffset() const { return impl_->contactOffset; }
void PhysicsWorld::SetContactOffset(float offset) { impl_->contactOffset = std::max(offset, 0.0f); }

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || b < 0 || a >= PhysicsLayers::kCount || b >= PhysicsLayers::kCount) {
        Log::Error("PhysicsWorld::IgnoreLayerCollision: layers " + std::to_string(a) + " and " + std::to_string(b) +
                   " must both be within 0.." + std::to_string(PhysicsLayers::kCount - 1));
        return;
    }
    // The matrix is kept symmetric: ignoring 3 and 5 sets bit 5 in row 3 and bit 3 in row 5.
    // Passing the same layer twice sets its diagonal bit.
    auto& m = impl_->ignore;
    if (ignore) {
        m[static_cast<size_t>(a)] |= 1u << b;
        m[static_cast<size_t>(b)] |= 1u << a;
    } else {
        m[static_cast<size_t>(a)] &= ~(1u << b);
        m[static_cast<size_t>(b)] &= ~(1u << a);
    }
    // Bullet asks the filter when a pair forms, so pairs already in the cache still follow the old
    // rule until they are filtered again.
    impl_->refilterAll = true;
}

// Layers out of range read as not ignored, without the error that the setter logs.
bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || b < 0 || a >= PhysicsLayers::kCount || b >= PhysicsLayers::kCount) return false;
    return (impl_->ignore[static_cast<size_t>(a)] & (1u << b)) != 0;
}

void PhysicsWorld::OnFixedStep() { impl_->Step(static_cast<float>(engine_.time().fixedDeltaTime)); }

// Takes the same path as the fixed step and is not split up: Simulate(0.1f) is a single Bullet
// step of 0.1 s.
void PhysicsWorld::Simulate(float seconds) { impl_->Step(seconds); }

void PhysicsWorld::SyncTransforms() { impl_->Sync(); }

int PhysicsWorld::colliderCount() const { return static_cast<int>(impl_->colliders.size()); }
int PhysicsWorld::bodyCount() const { return static_cast<int>(impl_->bodies.size()); }

// --- Registration ----------------------------------------------------------------------------------

void PhysicsWorld::Register(Collider& c) {
    ColliderState& s = PhysicsAccess::State(c);
    if (s.registered && s.world == this) return;
    // An id of 0 means none given yet. Unregister leaves s.world set, so a collider that returns
    // to this world keeps its id, while one from another world gets a new one.
    if (s.world != this) s.id = 0;
    if (s.id == 0) s.id = impl_->nextId++;
    s.world = this;
    s.registered = true;
    s.gameObject = &c.gameObject();
    s.layer = c.gameObject().layer();
    s.watch.Invalidate();
    // Everything is marked stale, since the collider may have changed while it was not registered.
    s.shapeDirty = true;
    s.flagsDirty = true;
    s.forceRecook = true;
    impl_->colliders.push_back(&c);
    impl_->structureDirty = true;
}

void PhysicsWorld::Unregister(Collider& c) {
    ColliderState& s = PhysicsAccess::State(c);
    if (!s.registered || s.world != this) return;
    impl_->RemoveStandalone(s);
    impl_->DetachChild(c, s);
    s.registered = false;
    Erase(impl_->colliders, &c);
    impl_->structureDirty = true;
}

void PhysicsWorld::Register(Rigidbody& b) {
    BodyState& s = PhysicsAccess::State(b);
    if (s.registered && s.world == this) return;
    s.world = this;
    s.registered = true;
    s.gameObject = &b.gameObject();
    s.layer = b.gameObject().layer();
    s.watch.Invalidate();
    s.dirty = true;
    impl_->bodies.push_back(&b);
    // PairFilter counts colliders on a body's object as movable, so gaining a body affects them.
    // Only colliders on the very same object are marked, not those on its children.
    for (Collider* c : impl_->colliders) {
        if (&c->gameObject() == &b.gameObject()) PhysicsAccess::State(*c).flagsDirty = true;
    }
    impl_->structureDirty = true;
}

void PhysicsWorld::Unregister(Rigidbody& b) {
    BodyState& s = PhysicsAccess::State(b);
    if (!s.registered || s.world != this) return;
    // Keep what the body was doing, in case it comes back.
    if (s.rigid) {
        PhysicsAccess::StoredVelocity(b) = ToGlm(s.rigid->getLinearVelocity());
        PhysicsAccess::StoredAngularVelocity(b) = ToGlm(s.rigid->getAngularVelocity());
    }
    // Comes after the velocities are read, as they live in the Bullet body until then.
    impl_->DestroyBody(s);
    s.registered = false;
    Erase(impl_->bodies, &b);
    for (Collider* c : impl_->colliders) {
        if (&c->gameObject() == &b.gameObject()) PhysicsAccess::State(*c).flagsDirty = true;
    }
    impl_->structureDirty = true;
}

void PhysicsWorld::MarkChanged(Collider& c) {
    ColliderState& s = PhysicsAccess::State(c);
    // Nothing is lost by ignoring an unregistered collider, because Register sets these same
    // flags.
    if (!s.registered || s.world != this) return;
    s.shapeDirty = true;
    s.flagsDirty = true;
    s.forceRecook = true;
    impl_->structureDirty = true;
}

void PhysicsWorld::MarkChanged(Rigidbody& b) {
    BodyState& s = PhysicsAccess::State(b);
    if (!s.registered || s.world != this) return;
    s.dirty = true;
    impl_->structureDirty = true;
}

}  // namespace np
