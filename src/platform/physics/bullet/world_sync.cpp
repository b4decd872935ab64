// Keeping Bullet in line with the components: poses, scales, layers and meshes every sync,
// shapes, bodies and compounds when something structural changed.

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/log/log.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/bullet/mesh_shape.h"
#include "platform/physics/bullet/world_impl.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/narrowphase/collider_geometry.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/transform.h"

namespace np {

namespace {

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

glm::vec3 CentreOf(const Collider& c) {
    switch (c.shapeKind()) {
        case ColliderShape::Box: return static_cast<const BoxCollider&>(c).center();
        case ColliderShape::Sphere: return static_cast<const SphereCollider&>(c).center();
        case ColliderShape::Capsule: return static_cast<const CapsuleCollider&>(c).center();
        case ColliderShape::Mesh: return glm::vec3(0.0f);
    }
    return glm::vec3(0.0f);
}

std::string Describe(const Collider& c) {
    const char* kind = "Collider";
    switch (c.shapeKind()) {
        case ColliderShape::Box: kind = "BoxCollider"; break;
        case ColliderShape::Sphere: kind = "SphereCollider"; break;
        case ColliderShape::Capsule: kind = "CapsuleCollider"; break;
        case ColliderShape::Mesh: kind = "MeshCollider"; break;
    }
    return std::string(kind) + " on '" + c.gameObject().name() + "'";
}

// Bullet keeps collision margins inside boxes; keep them well inside small ones.
float BoxMargin(const glm::vec3& half) {
    const float smallest = std::min({half.x, half.y, half.z});
    return std::clamp(smallest * 0.2f, 1e-6f, 0.04f);
}

}  // namespace

btTransform PhysicsWorld::Impl::StandaloneTransform(const Collider& c, const ColliderState& s) const {
    return ToBt(s.pose.position + s.pose.rotation * (CentreOf(c) * s.pose.scale), s.pose.rotation);
}

btTransform PhysicsWorld::Impl::ChildTransform(const Collider& c, const ColliderState& s) const {
    return ToBt(CentreOf(c) * s.pose.scale, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void PhysicsWorld::Impl::CleanPairs(btCollisionObject* object) {
    // Pairs are filtered only when they form: take the object out and put it back so that every
    // pair is judged again.
    if (auto* body = btRigidBody::upcast(object)) {
        world.removeRigidBody(body);
        world.addRigidBody(body);
    } else {
        world.removeCollisionObject(object);
        world.addCollisionObject(object, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    }
}

void PhysicsWorld::Impl::RefreshPose(Collider& c, ColliderState& s) {
    const Transform& t = c.transform();
    if (!s.watch.Changed(t)) return;
    s.watch.Take(t);
    s.pose = phys::PoseOf(t);
    s.poseDirty = true;
    if (s.pose.scale == s.shapeScale) return;
    if (s.shape && s.mesh && !s.hull) {
        // A hollow mesh scales its triangles as it hands them out: no rebuild.
        static_cast<MeshShape*>(s.shape.get())->setLocalScaling(ToBt(s.pose.scale));
        s.shapeScale = s.pose.scale;
        s.boundsDirty = true;
    } else {
        s.shapeDirty = true;
        structureDirty = true;
    }
}

void PhysicsWorld::Impl::RefreshMesh(MeshCollider& c, ColliderState& s) {
    const Mesh* mesh = c.sharedMesh().get();
    if (!mesh) {
        if (s.cookedMesh || s.hasShape) {
            s.cookedMesh = nullptr;
            s.shapeDirty = true;
            structureDirty = true;
        }
        return;
    }
    const bool convexChanged = c.convex() != s.cookedConvex;
    if (!s.forceRecook && !convexChanged && mesh == s.cookedMesh && mesh->revision() == s.cookedRevision) return;
    const bool wasEmpty = s.cookedMesh == nullptr || !s.hasShape;
    s.forceRecook = false;
    s.cookedMesh = mesh;
    s.cookedRevision = mesh->revision();
    s.cookedConvex = c.convex();
    if (c.convex()) {
        // Hulls bake in the scale and come from BuildShape.
        s.mesh.reset();
        s.shapeDirty = true;
        structureDirty = true;
        return;
    }
    if (!s.mesh) s.mesh = std::make_unique<phys::CollisionMesh>();
    const phys::CollisionMesh::Change change = s.mesh->Update(*mesh);
    MeshCollider::CookStats& stats = PhysicsAccess::Stats(c);
    if (change == phys::CollisionMesh::Change::Rebuild) {
        ++stats.rebuilds;
        if (s.mesh->droppedTriangles() > 0) {
            Log::Warning(Describe(c) + ": mesh '" + mesh->name + "' has " + std::to_string(s.mesh->droppedTriangles()) +
                         " triangles with a missing or non-finite vertex; the collider leaves them out");
        }
    } else if (change == phys::CollisionMesh::Change::Refit) {
        ++stats.refits;
    }
    if (change != phys::CollisionMesh::Change::None) s.boundsDirty = true;
    const bool empty = s.mesh->triangleCount() == 0;
    if (convexChanged || wasEmpty || !s.shape || empty != !s.hasShape) {
        s.shapeDirty = true;
        structureDirty = true;
    }
}

void PhysicsWorld::Impl::BuildShape(Collider& c, ColliderState& s) {
    // Nothing may point at the old shape once it goes.
    RemoveStandalone(s);
    DetachChild(c, s);
    s.shape.reset();
    s.hasShape = false;
    const glm::vec3 scale = s.pose.scale;
    s.shapeScale = scale;
    switch (c.shapeKind()) {
        case ColliderShape::Box: {
            const glm::vec3 half = glm::max(glm::abs(static_cast<BoxCollider&>(c).size() * scale) * 0.5f, glm::vec3(1e-5f));
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            box->setMargin(BoxMargin(half));
            s.shape = std::move(box);
            break;
        }
        case ColliderShape::Sphere: {
            const phys::WorldSphere sphere = phys::WorldSphereOf(static_cast<SphereCollider&>(c), s.pose);
            s.shape = std::make_unique<btSphereShape>(std::max(sphere.radius, 1e-5f));
            break;
        }
        case ColliderShape::Capsule: {
            auto& cap = static_cast<CapsuleCollider&>(c);
            float radius, half;
            phys::ScaledCapsule(cap, scale, radius, half);
            radius = std::max(radius, 1e-5f);
            if (cap.direction() == 0) {
                s.shape = std::make_unique<btCapsuleShapeX>(radius, half * 2.0f);
            } else if (cap.direction() == 2) {
                s.shape = std::make_unique<btCapsuleShapeZ>(radius, half * 2.0f);
            } else {
                s.shape = std::make_unique<btCapsuleShape>(radius, half * 2.0f);
            }
            break;
        }
        case ColliderShape::Mesh: {
            auto& mc = static_cast<MeshCollider&>(c);
            if (!mc.sharedMesh()) break;
            if (mc.convex()) {
                s.mesh.reset();
                std::vector<glm::vec3> points = mc.sharedMesh()->vertices();
                for (glm::vec3& p : points) p *= scale;
                auto hull = std::make_unique<phys::ConvexHull>();
                ++PhysicsAccess::Stats(mc).rebuilds;
                if (!hull->Build(points)) {
                    Log::Warning(Describe(c) + ": mesh '" + mc.sharedMesh()->name +
                                 "' encloses nothing (fewer than three points off one line); the collider is empty");
                    s.hull.reset();
                    break;
                }
                auto shape = std::make_unique<btConvexHullShape>();
                for (const glm::vec3& v : hull->vertices()) shape->addPoint(ToBt(v), false);
                shape->recalcLocalAabb();
                const glm::vec3 size = hull->bounds().hi - hull->bounds().lo;
                shape->setMargin(std::clamp(std::min({size.x, size.y, size.z}) * 0.05f, 1e-5f, 0.004f));
                s.hull = std::move(hull);
                s.shape = std::move(shape);
            } else {
                s.hull.reset();
                if (!s.mesh || s.mesh->triangleCount() == 0) {
                    Log::Warning(Describe(c) + ": mesh '" + mc.sharedMesh()->name +
                                 "' has no usable triangles; the collider is empty");
                    break;
                }
                auto shape = std::make_unique<MeshShape>(*s.mesh);
                shape->setLocalScaling(ToBt(scale));
                s.shape = std::move(shape);
            }
            break;
        }
    }
    s.hasShape = s.shape != nullptr;
}

void PhysicsWorld::Impl::WakeTouching(const std::vector<const btCollisionObject*>& objects) {
    if (objects.empty()) return;
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        const bool hasA = std::find(objects.begin(), objects.end(), a) != objects.end();
        const bool hasB = std::find(objects.begin(), objects.end(), b) != objects.end();
        if (hasA && !b->isStaticOrKinematicObject()) const_cast<btCollisionObject*>(b)->activate(true);
        if (hasB && !a->isStaticOrKinematicObject()) const_cast<btCollisionObject*>(a)->activate(true);
    }
}

void PhysicsWorld::Impl::RemoveStandalone(ColliderState& s) {
    if (!s.standalone) return;
    // A body resting on it must not sleep on in mid-air.
    WakeTouching({s.standalone.get()});
    world.removeCollisionObject(s.standalone.get());
    s.standalone.reset();
}

void PhysicsWorld::Impl::PlaceStandalone(Collider& c, ColliderState& s) {
    bool fresh = false;
    if (!s.standalone) {
        s.standalone = std::make_unique<btCollisionObject>();
        s.standalone->setUserPointer(static_cast<ProxyTag*>(&s));
        s.standalone->setCollisionShape(s.shape.get());
        s.standalone->setFriction(0.6f);
        fresh = true;
    }
    int flags = c.isTrigger() ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    // A collider that rides on a body's object moves every step: kinematic, always awake.
    flags |= s.onBodyObject ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    const bool flagsChanged = flags != s.standalone->getCollisionFlags();
    if (fresh || flagsChanged) {
        s.standalone->setCollisionFlags(flags);
        // Static colliders sleep, so that resting bodies can sleep on them too.
        s.standalone->forceActivationState(s.onBodyObject ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    }
    const btTransform t = StandaloneTransform(c, s);
    s.standalone->setWorldTransform(t);
    s.standalone->setInterpolationWorldTransform(t);
    if (fresh) {
        world.addCollisionObject(s.standalone.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    } else if (flagsChanged) {
        CleanPairs(s.standalone.get());
    } else {
        world.updateSingleAabb(s.standalone.get());
    }
    s.poseDirty = false;
    s.boundsDirty = false;
}

void PhysicsWorld::Impl::DetachChild(Collider& c, ColliderState& s) {
    if (!s.body) return;
    BodyState& b = PhysicsAccess::State(*s.body);
    if (b.directShape && b.directShape == s.shape.get()) {
        if (b.rigid && b.inWorld) world.removeRigidBody(b.rigid.get());
        b.inWorld = false;
        if (!b.empty) b.empty = std::make_unique<btEmptyShape>();
        if (b.rigid) b.rigid->setCollisionShape(b.empty.get());
        b.directShape = nullptr;
    }
    if (b.compound && s.shape) b.compound->removeChildShape(s.shape.get());
    b.children.erase(std::remove(b.children.begin(), b.children.end(), &c), b.children.end());
    b.dirty = true;
    s.body = nullptr;
    s.childIndex = -1;
}

void PhysicsWorld::Impl::DestroyBody(BodyState& s) {
    if (s.rigid && s.inWorld) {
        WakeTouching({s.rigid.get()});
        world.removeRigidBody(s.rigid.get());
    }
    s.inWorld = false;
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

void PhysicsWorld::Impl::ApplyBodyMode(Rigidbody& b, BodyState& s) {
    btRigidBody& r = *s.rigid;
    int flags = r.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (b.isKinematic()) {
        r.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        r.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        r.setCollisionFlags(flags & ~btCollisionObject::CF_STATIC_OBJECT);
        r.forceActivationState(ACTIVE_TAG);
        r.setDeactivationTime(0.0f);
    }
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
    r.setAngularVelocity(r.getAngularVelocity() * angular);
    if (b.collisionDetectionMode() != CollisionDetectionMode::Discrete) {
        btVector3 lo, hi;
        btTransform identity;
        identity.setIdentity();
        r.getCollisionShape()->getAabb(identity, lo, hi);
        const btVector3 half = (hi - lo) * 0.5f;
        const float smallest = std::max(std::min({half.x(), half.y(), half.z()}), 1e-4f);
        r.setCcdMotionThreshold(smallest * 0.5f);
        r.setCcdSweptSphereRadius(smallest * 0.8f);
    } else {
        r.setCcdMotionThreshold(0.0f);
    }
}

void PhysicsWorld::Impl::RebuildBody(Rigidbody& b, BodyState& s) {
    s.dirty = false;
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
    const float mass = kinematic ? 0.0f : std::max(b.mass(), 1e-7f);
    btVector3 inertia(0, 0, 0);
    if (!kinematic) {
        if (!s.children.empty()) shape->calculateLocalInertia(mass, inertia);
        for (int i = 0; i < 3; ++i) {
            if (!(inertia[i] > 0.0f)) inertia[i] = mass * 0.4f;  // a flat or empty body: a unit ball
        }
    }
    if (!s.rigid) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        s.rigid = std::make_unique<btRigidBody>(info);
        s.rigid->setUserPointer(static_cast<ProxyTag*>(&s));
        s.rigid->setLinearVelocity(ToBt(PhysicsAccess::StoredVelocity(b)));
        s.rigid->setAngularVelocity(ToBt(PhysicsAccess::StoredAngularVelocity(b)));
    } else {
        s.rigid->setCollisionShape(shape);
        s.rigid->setMassProps(mass, inertia);
    }
    s.compound = std::move(compound);
    ApplyBodyMode(b, s);
    s.pose = phys::PoseOf(b.transform());
    s.watch.Take(b.transform());
    const btTransform t = ToBt(s.pose.position, s.pose.rotation);
    s.rigid->setWorldTransform(t);
    s.rigid->setInterpolationWorldTransform(t);
    s.rigid->updateInertiaTensor();
    world.addRigidBody(s.rigid.get());
    s.inWorld = true;
    s.rigid->setGravity(b.useGravity() ? ToBt(gravity) : btVector3(0, 0, 0));
    s.poseDirty = false;
}

void PhysicsWorld::Impl::Flush() {
    structureDirty = false;
    for (Collider* c : colliders) {
        ColliderState& s = PhysicsAccess::State(*c);
        Rigidbody* objectBody = nullptr;
        for (const auto& comp : c->gameObject().components()) {
            auto* rb = dynamic_cast<Rigidbody*>(comp.get());
            if (rb && PhysicsAccess::State(*rb).registered && PhysicsAccess::State(*rb).world == &owner) {
                objectBody = rb;
                break;
            }
        }
        if (s.onBodyObject != (objectBody != nullptr)) {
            s.onBodyObject = objectBody != nullptr;
            s.flagsDirty = true;
        }
        if (s.shapeDirty) {
            BuildShape(*c, s);
            s.shapeDirty = false;
        }
        Rigidbody* wanted = (!c->isTrigger() && s.hasShape) ? objectBody : nullptr;
        if (s.body != wanted) {
            DetachChild(*c, s);
            if (wanted) {
                RemoveStandalone(s);
                s.body = wanted;
                PhysicsAccess::State(*wanted).dirty = true;
            }
        }
        if (!s.body) {
            if (s.hasShape) {
                PlaceStandalone(*c, s);
            } else {
                RemoveStandalone(s);
            }
        }
        s.flagsDirty = false;
    }
    for (Rigidbody* b : bodies) {
        BodyState& s = PhysicsAccess::State(*b);
        if (s.dirty) RebuildBody(*b, s);
    }
}

void PhysicsWorld::Impl::Sync() {
    if (stepping) return;
    for (Collider* c : colliders) {
        ColliderState& s = PhysicsAccess::State(*c);
        RefreshPose(*c, s);
        if (c->shapeKind() == ColliderShape::Mesh) RefreshMesh(static_cast<MeshCollider&>(*c), s);
        const int layer = c->gameObject().layer();
        if (layer != s.layer) {
            s.layer = layer;
            s.layerDirty = true;
        }
    }
    for (Rigidbody* b : bodies) {
        BodyState& s = PhysicsAccess::State(*b);
        if (s.watch.Changed(b->transform())) {
            s.watch.Take(b->transform());
            s.pose = phys::PoseOf(b->transform());
            s.poseDirty = true;
        }
        const int layer = b->gameObject().layer();
        if (layer != s.layer) {
            s.layer = layer;
            s.layerDirty = true;
        }
    }
    if (structureDirty) Flush();
    const bool refilter = refilterAll;
    refilterAll = false;
    moved.clear();
    for (Collider* c : colliders) {
        ColliderState& s = PhysicsAccess::State(*c);
        if (s.standalone) {
            if ((s.poseDirty || s.boundsDirty) && Finite(s.pose.position)) {
                if (!s.onBodyObject) moved.push_back(s.standalone.get());
                const btTransform t = StandaloneTransform(*c, s);
                s.standalone->setWorldTransform(t);
                s.standalone->setInterpolationWorldTransform(t);
                world.updateSingleAabb(s.standalone.get());
            }
            if (s.layerDirty || refilter) CleanPairs(s.standalone.get());
        } else if (s.body && s.boundsDirty) {
            BodyState& b = PhysicsAccess::State(*s.body);
            if (!b.directShape && b.compound && s.childIndex >= 0 && s.childIndex < b.compound->getNumChildShapes()) {
                b.compound->updateChildTransform(s.childIndex, ChildTransform(*c, s), true);
            }
            if (b.rigid && b.inWorld) world.updateSingleAabb(b.rigid.get());
        }
        s.poseDirty = false;
        s.boundsDirty = false;
        s.layerDirty = false;
    }
    for (Rigidbody* b : bodies) {
        BodyState& s = PhysicsAccess::State(*b);
        if (!s.rigid || !s.inWorld) continue;
        if (s.poseDirty && Finite(s.pose.position)) {
            // The transform was moved by hand: a teleport (dynamic bodies keep their velocity).
            const btTransform t = ToBt(s.pose.position, s.pose.rotation);
            s.rigid->setWorldTransform(t);
            s.rigid->setInterpolationWorldTransform(t);
            s.rigid->activate(true);
            world.updateSingleAabb(s.rigid.get());
        }
        if (s.layerDirty || refilter) CleanPairs(s.rigid.get());
        s.poseDirty = false;
        s.layerDirty = false;
    }
    // Static colliders moved by hand wake what rests on them.
    WakeTouching(moved);
}

}  // namespace np
