// Rigidbodies in Bullet: their compound of colliders, mass, mode and settings.

#include <algorithm>
#include <memory>

#include "platform/log/log.h"
#include "platform/physics/bullet/collider_info.h"
#include "platform/physics/bullet/world_impl.h"
#include "platform/physics/narrowphase/collider_geometry.h"

namespace np {

// Takes a collider out of its body while its shape still exists, since Bullet holds raw pointers
// to that shape. A collider with no body is left alone.
void PhysicsWorld::Impl::DetachChild(Collider& c, ColliderState& s) {
    if (!s.body) return;
    BodyState& b = PhysicsAccess::State(*s.body);
    // Here the rigid body uses the collider's own shape, so it leaves the world and gets an empty
    // shape to point at until RebuildBody adds it again.
    if (b.directShape && b.directShape == s.shape.get()) {
        if (b.rigid && b.inWorld) world.removeRigidBody(b.rigid.get());
        b.inWorld = false;
        if (!b.empty) b.empty = std::make_unique<btEmptyShape>();
        if (b.rigid) b.rigid->setCollisionShape(b.empty.get());
        b.directShape = nullptr;
    }
    if (b.compound && s.shape) b.compound->removeChildShape(s.shape.get());
    b.children.erase(std::remove(b.children.begin(), b.children.end(), &c), b.children.end());
    // The remaining children keep their old childIndex until RebuildBody numbers them again.
    b.dirty = true;
    s.body = nullptr;
    s.childIndex = -1;
}

void PhysicsWorld::Impl::DestroyBody(BodyState& s) {
    if (s.rigid && s.inWorld) {
        // Neighbours are woken before the removal, because Bullet drops the body's contact pairs
        // along with it.
        WakeTouching({s.rigid.get()});
        world.removeRigidBody(s.rigid.get());
    }
    s.inWorld = false;
    // The rigid body goes before the shapes it points at. The child shapes belong to their
    // colliders and survive; only the links back to this body are cleared below.
    s.rigid.reset();
    s.compound.reset();
    s.empty.reset();
    s.directShape = nullptr;
    for (Collider* c : s.children) {
        ColliderState& cs = PhysicsAccess::State(*c);
        cs.body = nullptr;
        cs.childIndex = -1;
    }
    s.children.clear();
}

// Needs s.rigid with its final collision shape already set, because the sweep sizes below are
// measured from that shape.
void PhysicsWorld::Impl::ApplyBodyMode(Rigidbody& b, BodyState& s) {
    btRigidBody& r = *s.rigid;
    int flags = r.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (b.isKinematic()) {
        r.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        r.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        r.setCollisionFlags(flags & ~btCollisionObject::CF_STATIC_OBJECT);
        // Forced, because a plain setActivationState cannot leave DISABLE_DEACTIVATION, which a
        // formerly kinematic body still has.
        r.forceActivationState(ACTIVE_TAG);
        r.setDeactivationTime(0.0f);
    }
    // Without this flag addRigidBody would overwrite the body's gravity with the world's.
    r.setFlags(r.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    r.setDamping(0.0f, 0.0f);  // drag is ours (see Step)
    r.setFriction(0.6f);
    r.setRestitution(0.0f);
    const RigidbodyConstraints k = b.constraints();
    r.setLinearFactor(btVector3(HasConstraint(k, RigidbodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
                                HasConstraint(k, RigidbodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
                                HasConstraint(k, RigidbodyConstraints::FreezePositionZ) ? 0.0f : 1.0f));
    const btVector3 angular(HasConstraint(k, RigidbodyConstraints::FreezeRotationX) ? 0.0f : 1.0f,
                            HasConstraint(k, RigidbodyConstraints::FreezeRotationY) ? 0.0f : 1.0f,
                            HasConstraint(k, RigidbodyConstraints::FreezeRotationZ) ? 0.0f : 1.0f);
    r.setAngularFactor(angular);
    // The factor only scales later impulses and torques, so spin already present about a newly
    // frozen axis is removed here.
    r.setAngularVelocity(r.getAngularVelocity() * angular);
    if (b.collisionDetectionMode() != CollisionDetectionMode::Discrete) {
        btVector3 lo, hi;
        btTransform identity;
        identity.setIdentity();
        r.getCollisionShape()->getAabb(identity, lo, hi);
        const btVector3 half = (hi - lo) * 0.5f;
        // Half extents of 0.5, 0.1 and 0.5 give 0.1, so a threshold of 0.05 and a sweep radius of
        // 0.08. The floor keeps the threshold above zero, which would switch sweeping off.
        const float smallest = std::max(std::min({half.x(), half.y(), half.z()}), 1e-4f);
        r.setCcdMotionThreshold(smallest * 0.5f);
        r.setCcdSweptSphereRadius(smallest * 0.8f);
    } else {
        r.setCcdMotionThreshold(0.0f);
    }
}

void PhysicsWorld::Impl::RebuildBody(Rigidbody& b, BodyState& s) {
    s.dirty = false;
    // Out of the world while shape and mass change; addRigidBody below then picks the collision
    // filter afresh from the static and kinematic flags.
    if (s.rigid && s.inWorld) {
        world.removeRigidBody(s.rigid.get());
        s.inWorld = false;
    }
    s.children.clear();
    for (Collider* c : colliders) {
        const ColliderState& cs = PhysicsAccess::State(*c);
        if (cs.body == &b && cs.hasShape) s.children.push_back(c);
    }
    std::sort(s.children.begin(), s.children.end(),
              [](Collider* x, Collider* y) { return PhysicsAccess::State(*x).id < PhysicsAccess::State(*y).id; });
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(s.children.size()));
    for (size_t i = 0; i < s.children.size(); ++i) {
        ColliderState& cs = PhysicsAccess::State(*s.children[i]);
        // The same index is valid in `children` and in the new compound; Resolve in the contact
        // tracker relies on that.
        cs.childIndex = static_cast<int>(i);
        compound->addChildShape(ChildTransform(*s.children[i], cs), cs.shape.get());
        if (cs.mesh && !b.isKinematic()) {
            Log::Warning(Describe(*s.children[i]) +
                         ": a hollow (non-convex) mesh on a dynamic Rigidbody cannot collide; make it convex or the "
                         "body kinematic");
        }
    }
    btCollisionShape* shape = compound.get();
    s.directShape = nullptr;
    if (s.children.empty()) {
        if (!s.empty) s.empty = std::make_unique<btEmptyShape>();
        shape = s.empty.get();
    } else if (s.children.size() == 1) {
        const ColliderState& only = PhysicsAccess::State(*s.children.front());
        const btTransform offset = ChildTransform(*s.children.front(), only);
        if (only.shape->isConvex() && offset.getOrigin().length2() == 0.0f) {
            s.directShape = only.shape.get();
            shape = s.directShape;
        }
    }
    const bool kinematic = b.isKinematic();
    // Bullet takes zero mass as immovable, so a dynamic body keeps at least a tiny one.
    const float mass = kinematic ? 0.0f : std::max(b.mass(), 1e-7f);
    btVector3 inertia(0, 0, 0);
    if (!kinematic) {
        if (!s.children.empty()) shape->calculateLocalInertia(mass, inertia);
        for (int i = 0; i < 3; ++i) {
            // Bullet turns zero inertia into an axis that cannot rotate. The negated test also
            // catches NaN; a mass of 5 gives 2 on each such axis.
            if (!(inertia[i] > 0.0f)) inertia[i] = mass * 0.4f;  // a flat or empty body: a unit ball
        }
    }
    if (!s.rigid) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        s.rigid = std::make_unique<btRigidBody>(info);
        // Cast to ProxyTag before it becomes a void pointer, as readers cast it back to exactly
        // that type.
        s.rigid->setUserPointer(static_cast<ProxyTag*>(&s));
        // Stored velocities seed only a new Bullet body; on a rebuild the existing one carries its
        // own on.
        s.rigid->setLinearVelocity(ToBt(PhysicsAccess::StoredVelocity(b)));
        s.rigid->setAngularVelocity(ToBt(PhysicsAccess::StoredAngularVelocity(b)));
    } else {
        s.rigid->setCollisionShape(shape);
        s.rigid->setMassProps(mass, inertia);
    }
    // The old compound is freed only now, when the rigid body no longer points at it.
    s.compound = std::move(compound);
    ApplyBodyMode(b, s);
    s.pose = phys::PoseOf(b.transform());
    s.watch.Take(b.transform());
    const btTransform t = ToBt(s.pose.position, s.pose.rotation);
    s.rigid->setWorldTransform(t);
    // Set together with the world transform, so that Bullet does not read the jump as motion.
    s.rigid->setInterpolationWorldTransform(t);
    // The world-space inertia depends on the rotation, so this follows setWorldTransform.
    s.rigid->updateInertiaTensor();
    world.addRigidBody(s.rigid.get());
    s.inWorld = true;
    s.rigid->setGravity(b.useGravity() ? ToBt(gravity) : btVector3(0, 0, 0));
    s.poseDirty = false;
}

}  // namespace np
