// Keeping Bullet in line with the components: poses, scales, layers and meshes every sync;
// colliders' own Bullet objects; and the structural pass when something joined, left or
// changed shape (shape_build.cpp and body_build.cpp do the building).

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/log/log.h"
#include "platform/physics/bullet/collider_info.h"
#include "platform/physics/bullet/mesh_shape.h"
#include "platform/physics/bullet/world_impl.h"
#include "platform/physics/narrowphase/collider_geometry.h"
#include "platform/scene/transform.h"

namespace np {

namespace {

// One NaN or infinite component is enough to fail. Sync asks this before it moves an object in
// Bullet.
bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

// The centre is scaled, then rotated, then moved: centre (1, 0, 0) at scale 2, turned 90 degrees
// about z, on an object at (5, 0, 0) lands at (5, 2, 0).
btTransform PhysicsWorld::Impl::StandaloneTransform(const Collider& c, const ColliderState& s) const {
    return ToBt(s.pose.position + s.pose.rotation * (CentreOf(c) * s.pose.scale), s.pose.rotation);
}

// Relative to the body, which sits on the same object: position and rotation come from the body,
// so only the scaled centre is left and the rotation is the identity.
btTransform PhysicsWorld::Impl::ChildTransform(const Collider& c, const ColliderState& s) const {
    return ToBt(CentreOf(c) * s.pose.scale, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void PhysicsWorld::Impl::CleanPairs(btCollisionObject* object) {
    // Pairs are filtered only when they form: take the object out and put it back so that every
    // pair is judged again.
    if (auto* body = btRigidBody::upcast(object)) {
        // Rigid bodies need their own pair of calls, because the dynamics world keeps them in a
        // further list besides the collision objects.
        world.removeRigidBody(body);
        world.addRigidBody(body);
    } else {
        world.removeCollisionObject(object);
        world.addCollisionObject(object, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    }
}

// Takes over a changed transform and sorts the result: a move only sets poseDirty, while a new
// scale either goes straight onto a hollow mesh or asks Flush for a new shape.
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

// Decides how much work a mesh collider needs. The cooked data counts as current while the mesh
// pointer, its revision and the convex flag all match and no recook is forced.
void PhysicsWorld::Impl::RefreshMesh(MeshCollider& c, ColliderState& s) {
    const Mesh* mesh = c.sharedMesh().get();
    if (!mesh) {
        // Once Flush has emptied the collider, both tests are false, so a collider left without a
        // mesh does not ask for a rebuild on every sync.
        if (s.cookedMesh || s.hasShape) {
            s.cookedMesh = nullptr;
            s.shapeDirty = true;
            structureDirty = true;
        }
        return;
    }
    const bool convexChanged = c.convex() != s.cookedConvex;
    if (!s.forceRecook && !convexChanged && mesh == s.cookedMesh && mesh->revision() == s.cookedRevision) return;
    // Must be read before cookedMesh is overwritten below, or a first cook would look like an
    // update of an existing one.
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
    // A refit or rebuild changes the extent of the triangles even when the Bullet shape object is
    // kept, so Sync still has to refresh its box in the broadphase.
    if (change != phys::CollisionMesh::Change::None) s.boundsDirty = true;
    const bool empty = s.mesh->triangleCount() == 0;
    // The shape object is replaced only if its kind changed or it appears or vanishes. A mesh that
    // loses its last triangle has empty true and hasShape still true, so the last test asks for
    // the rebuild that removes the shape.
    if (convexChanged || wasEmpty || !s.shape || empty != !s.hasShape) {
        s.shapeDirty = true;
        structureDirty = true;
    }
}
// Works from the manifolds the dispatcher holds now, so it has to run before an object is removed:
// removal drops that object's manifolds and with them the record of what touched it.
void PhysicsWorld::Impl::WakeTouching(const std::vector<const btCollisionObject*>& objects) {
    if (objects.empty()) return;
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        const bool hasA = std::find(objects.begin(), objects.end(), a) != objects.end();
        const bool hasB = std::find(objects.begin(), objects.end(), b) != objects.end();
        // activate(true) forces the state even on static and kinematic objects, so they are ruled
        // out here first.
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

// Creates or updates the collider's own Bullet object, for a collider that is part of no body. The
// shape is attached only on creation; BuildShape removes the object before it replaces a shape, so
// an existing one still has the right shape.
void PhysicsWorld::Impl::PlaceStandalone(Collider& c, ColliderState& s) {
    bool fresh = false;
    if (!s.standalone) {
        s.standalone = std::make_unique<btCollisionObject>();
        // Stored as a ProxyTag pointer, so whoever reads the user pointer must cast it back to
        // ProxyTag first and not straight to ColliderState.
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
    // A new object enters the world with its flags and transform already set. Changed flags need
    // the pairs judged again, and a mere move needs only a new box.
    if (fresh) {
        world.addCollisionObject(s.standalone.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    } else if (flagsChanged) {
        CleanPairs(s.standalone.get());
    } else {
        world.updateSingleAabb(s.standalone.get());
    }
    // The pose has just been applied, so the later loop in Sync need not move this object a second
    // time.
    s.poseDirty = false;
    s.boundsDirty = false;
}
// Settles each collider first, then rebuilds the bodies marked dirty. In this order a body that
// gains several colliders in one pass is rebuilt once, with all of them known.
void PhysicsWorld::Impl::Flush() {
    structureDirty = false;
    for (Collider* c : colliders) {
        ColliderState& s = PhysicsAccess::State(*c);
        Rigidbody* objectBody = nullptr;
        for (const auto& comp : c->gameObject().components()) {
            auto* rb = dynamic_cast<Rigidbody*>(comp.get());
            // A Rigidbody that is not registered, or belongs to another world, does not count; the
            // collider is then treated as if its object had no body.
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
        // Triggers never become part of a body, even on a body's object: they keep an object of
        // their own, which PlaceStandalone makes kinematic. A collider without a shape gets
        // neither.
        Rigidbody* wanted = (!c->isTrigger() && s.hasShape) ? objectBody : nullptr;
        if (s.body != wanted) {
            DetachChild(*c, s);
            if (wanted) {
                // Without this the collider would be in the world twice, once by itself and once
                // inside the body.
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

// Runs in three stages: note what changed, let Flush do structural work, then push the remaining
// poses, bounds and layers to Bullet. A call during a step returns at once, so the world is not
// altered under the solver.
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
    // Has to follow both loops above, since they set structureDirty, and precede those below,
    // which use the objects it creates or removes.
    if (structureDirty) Flush();
    // Copied and cleared once, so that one request reaches both colliders and bodies.
    const bool refilter = refilterAll;
    refilterAll = false;
    moved.clear();
    for (Collider* c : colliders) {
        ColliderState& s = PhysicsAccess::State(*c);
        if (s.standalone) {
            // An object with a non-finite position stays where it was. The flag is cleared all the
            // same, so the next attempt comes when the transform changes again.
            if ((s.poseDirty || s.boundsDirty) && Finite(s.pose.position)) {
                if (!s.onBodyObject) moved.push_back(s.standalone.get());
                const btTransform t = StandaloneTransform(*c, s);
                s.standalone->setWorldTransform(t);
                s.standalone->setInterpolationWorldTransform(t);
                world.updateSingleAabb(s.standalone.get());
            }
            if (s.layerDirty || refilter) CleanPairs(s.standalone.get());
        } else if (s.body && s.boundsDirty) {
            // A collider inside a body moves with it, so its own poseDirty needs no work here. New
            // bounds do: the child's offset depends on the scale, and the body's box must grow or
            // shrink with it.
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
        // Only position and rotation reach the body; scale is already in the collider shapes.
        if (s.poseDirty && Finite(s.pose.position)) {
            // The transform was moved by hand: a teleport (dynamic bodies keep their velocity).
            const btTransform t = ToBt(s.pose.position, s.pose.rotation);
            s.rigid->setWorldTransform(t);
            // Bullet derives a kinematic body's velocity from the gap between these two
            // transforms, so leaving the old one would turn the jump into a huge speed.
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
