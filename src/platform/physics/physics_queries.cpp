// Scene queries: rays, sweeps and overlaps. Bullet's broadphase finds the candidates; each is
// then tested exactly (narrowphase/collider_tests).

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/physics/bullet/world_impl.h"
#include "platform/physics/narrowphase/collider_tests.h"
#include "platform/physics/physics_world.h"

namespace np {

namespace {

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Calls fn(collider, state) for every registered collider of a Bullet object.
template <class Fn>
void ForEachColliderOf(const btCollisionObject* object, Fn& fn) {
    // The tag's kind tells which derived state the user pointer leads to, so it must be checked
    // before either cast. Objects without a tag are passed over.
    const auto* tag = static_cast<const ProxyTag*>(object->getUserPointer());
    if (!tag) return;
    if (tag->kind == ProxyTag::Kind::Collider) {
        const auto* s = static_cast<const ColliderState*>(tag);
        if (s->registered && s->hasShape) fn(*s->owner, *s);
        return;
    }
    // One Bullet object stands for all the body's colliders. The broadphase has matched the body
    // as a whole, so a child handed on here may lie well away from the query; the exact test sorts
    // that out.
    for (Collider* c : static_cast<const BodyState*>(tag)->children) {
        const ColliderState& s = PhysicsAccess::State(*c);
        if (s.registered && s.hasShape) fn(*c, s);
    }
}

// Prepares the fields that Bullet's tree walk reads from the callback: inverse direction, its
// signs and the length of the ray. The two end points must differ, since a zero vector cannot be
// normalised.
template <class Fn>
struct RayVisitor : btBroadphaseRayCallback {
    Fn& fn;
    RayVisitor(const glm::vec3& from, const glm::vec3& to, Fn& f) : fn(f) {
        const btVector3 dir = ToBt(glm::normalize(to - from));
        for (int i = 0; i < 3; ++i) {
            // A large finite number replaces the division by zero, because infinity times a zero
            // offset would put NaN into the box test.
            m_rayDirectionInverse[i] = dir[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / dir[i];
        }
        m_signs[0] = m_rayDirectionInverse[0] < 0.0f;
        m_signs[1] = m_rayDirectionInverse[1] < 0.0f;
        m_signs[2] = m_rayDirectionInverse[2] < 0.0f;
        // The unit direction dotted with the whole path gives its length: for a path of (3, 4, 0)
        // the direction is (0.6, 0.8, 0) and the result is 5.
        m_lambda_max = dir.dot(ToBt(to - from));
    }
    bool process(const btBroadphaseProxy* proxy) override {
        ForEachColliderOf(static_cast<const btCollisionObject*>(proxy->m_clientObject), fn);
        return true;
    }
};

template <class Fn>
struct BoxVisitor : btBroadphaseAabbCallback {
    Fn& fn;
    explicit BoxVisitor(Fn& f) : fn(f) {}
    bool process(const btBroadphaseProxy* proxy) override {
        ForEachColliderOf(static_cast<const btCollisionObject*>(proxy->m_clientObject), fn);
        return true;
    }
};

// Every collider whose box meets the path from `from` to `to` with a box of half size `pad`
// around it.
template <class Fn>
void ForEachOnPath(btDbvtBroadphase& broadphase, const glm::vec3& from, const glm::vec3& to, const glm::vec3& pad,
                   Fn&& fn) {
    // A path without length has no direction to normalise, so it becomes a plain box query.
    // OverlapSphere passes the same point twice to get here, and a cast with a reach of zero ends
    // up here too.
    if (to == from) {
        BoxVisitor<Fn> visitor(fn);
        broadphase.aabbTest(ToBt(from - pad), ToBt(from + pad), visitor);
        return;
    }
    // A little past the end: a box that the path only touches at its very end still counts.
    const float length = glm::length(to - from);
    // The extension is a fixed 1e-4 plus a share that grows with the length, as float rounding
    // does. For a length of 10 it is 2e-4. It affects just the choice of candidates; the exact
    // tests are still given the caller's own reach.
    const glm::vec3 end = from + (to - from) * (1.0f + (1e-4f + 1e-5f * length) / length);
    RayVisitor<Fn> visitor(from, end, fn);
    // The pads widen the boxes in the tree, so the path of a centre point can stand for the path
    // of a whole sphere or box.
    broadphase.rayTest(ToBt(from), ToBt(end), visitor, ToBt(-pad), ToBt(pad));
}

// Keeps the nearest hit; on equal distances the collider enabled first.
struct Nearest {
    bool found = false;
    RaycastHit hit;
    std::uint64_t id = 0;
    void Offer(const RaycastHit& h, std::uint64_t hid) {
        // Breaking ties by id makes the answer independent of the order in which the broadphase
        // reports colliders. If id 7 is offered at distance 2 and then id 3 at the same distance,
        // id 3 replaces it.
        if (!found || h.distance < hit.distance || (h.distance == hit.distance && hid < id)) {
            hit = h;
            id = hid;
            found = true;
        }
    }
};

}  // namespace

bool PhysicsWorld::Impl::HitsTriggers(QueryTriggerInteraction q) const {
    // An explicit Collide wins over the world's setting; UseGlobal defers to it.
    return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && hitTriggers);
}

// A cheap filter that the queries run before any exact geometry test.
bool PhysicsWorld::Impl::Accepts(const Collider& c, LayerMask mask, bool triggers) const {
    return mask.Contains(c.gameObject().layer()) && (triggers || !c.isTrigger());
}

// Turns the caller's distance into a finite one, since the path's end point is computed from it. A
// negative result means that the query cannot meet the scene, and callers then report no hit.
float PhysicsWorld::Impl::Reach(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                const glm::vec3& pad) const {
    if (std::isfinite(maxDistance)) return maxDistance;
    // An unlimited query ends where the scene does.
    btVector3 lo, hi;
    broadphase.getBroadphaseAabb(lo, hi);
    // A sweep can touch the scene while its centre is still outside, so the bounds grow by the pad
    // and by one more unit of margin. A scene from 0 to 10 on x with a pad of 2 is tested as -3 to
    // 13.
    const glm::vec3 l = ToGlm(lo) - pad - glm::vec3(1.0f), h = ToGlm(hi) + pad + glm::vec3(1.0f);
    // Written as a negated comparison so that NaN bounds fail it as well.
    if (!(l.x <= h.x && l.y <= h.y && l.z <= h.z)) return -1.0f;
    float enter, exit;
    int axis;
    if (!phys::RaySlabs(origin, direction, l, h, enter, exit, axis)) return -1.0f;
    return exit;
}

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask mask,
                           QueryTriggerInteraction triggers) {
    impl_->Sync();
    // The negated comparison refuses a NaN distance along with negative ones. Positive infinity
    // passes, and Reach replaces it.
    if (!Finite(ray.origin) || ray.direction == glm::vec3(0.0f) || !Finite(ray.direction) || !(maxDistance >= 0.0f)) {
        return false;
    }
    const float reach = impl_->Reach(ray.origin, ray.direction, maxDistance, glm::vec3(0.0f));
    if (reach < 0.0f) return false;
    const bool withTriggers = impl_->HitsTriggers(triggers);
    Nearest best;
    ForEachOnPath(impl_->broadphase, ray.origin, ray.GetPoint(reach), glm::vec3(0.0f),
                  [&](const Collider& c, const ColliderState& s) {
                      if (!impl_->Accepts(c, mask, withTriggers)) return;
                      RaycastHit h;
                      // Once something is found, its distance becomes the limit for the colliders
                      // that follow, so farther ones need not be reported. Offer still settles
                      // ties.
                      if (phys::RayCollider(c, s, ray, best.found ? best.hit.distance : reach, h)) best.Offer(h, s.id);
                  });
    // The caller's hit is written only on success and otherwise keeps its old contents.
    if (best.found) hit = best.hit;
    return best.found;
}

bool PhysicsWorld::Raycast(const Ray& ray, float maxDistance, LayerMask mask, QueryTriggerInteraction triggers) {
    RaycastHit ignored;
    return Raycast(ray, ignored, maxDistance, mask, triggers);
}

// Collects one hit from each accepted collider that the ray meets. The limit stays at the full
// reach here, because a near hit must not hide the ones behind it.
std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, LayerMask mask,
                                                 QueryTriggerInteraction triggers) {
    impl_->Sync();
    std::vector<RaycastHit> out;
    if (!Finite(ray.origin) || ray.direction == glm::vec3(0.0f) || !Finite(ray.direction) || !(maxDistance >= 0.0f)) {
        return out;
    }
    const float reach = impl_->Reach(ray.origin, ray.direction, maxDistance, glm::vec3(0.0f));
    if (reach < 0.0f) return out;
    const bool withTriggers = impl_->HitsTriggers(triggers);
    std::vector<std::pair<std::uint64_t, RaycastHit>> hits;
    ForEachOnPath(impl_->broadphase, ray.origin, ray.GetPoint(reach), glm::vec3(0.0f),
                  [&](const Collider& c, const ColliderState& s) {
                      if (!impl_->Accepts(c, mask, withTriggers)) return;
                      RaycastHit h;
                      if (phys::RayCollider(c, s, ray, reach, h)) hits.emplace_back(s.id, h);
                  });
    // The order is by id, not by distance, so the first entry need not be the nearest one.
    std::sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    out.reserve(hits.size());
    for (auto& h : hits) out.push_back(std::move(h.second));
    return out;
}

int PhysicsWorld::RaycastNonAlloc(const Ray& ray, RaycastHit* results, int capacity, float maxDistance,
                                  LayerMask mask, QueryTriggerInteraction triggers) {
    // With no room for results the call still syncs the world, as a query that runs would.
    if (!results || capacity <= 0) {
        impl_->Sync();
        return 0;
    }
    std::vector<RaycastHit> all = RaycastAll(ray, maxDistance, mask, triggers);
    // Cutting the list keeps the lowest ids, not the nearest hits. With a capacity of 2 and ids 3,
    // 5 and 9 at distances 8, 6 and 1, the caller gets 3 and 5 and the nearest is dropped.
    const int count = std::min(capacity, static_cast<int>(all.size()));
    for (int i = 0; i < count; ++i) results[i] = std::move(all[static_cast<size_t>(i)]);
    return count;
}

bool PhysicsWorld::Linecast(const glm::vec3& start, const glm::vec3& end, RaycastHit& hit, LayerMask mask,
                            QueryTriggerInteraction triggers) {
    const glm::vec3 d = end - start;
    const float length = glm::length(d);
    // Equal end points give no direction to cast along, and this also catches a NaN length before
    // the division below.
    if (!(length > 0.0f)) {
        impl_->Sync();
        return false;
    }
    // With a unit direction and the length as the limit, the cast ends exactly at the end point:
    // from the origin to (0, 0, 5) it runs along (0, 0, 1) for 5.
    return Raycast(Ray(start, d / length), hit, length, mask, triggers);
}

bool PhysicsWorld::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                              float maxDistance, LayerMask mask, QueryTriggerInteraction triggers) {
    // A zero, negative or NaN radius becomes a plain ray, which does its own syncing. An infinite
    // radius passes here and is refused below.
    if (!(radius > 0.0f)) return Raycast(Ray(origin, direction), hit, maxDistance, mask, triggers);
    impl_->Sync();
    const float len = glm::length(direction);
    if (!Finite(origin) || !(len > 0.0f) || !std::isfinite(len) || !std::isfinite(radius) || !(maxDistance >= 0.0f)) {
        return false;
    }
    // Normalised so that reach and the hit distance are true lengths, whatever the length of the
    // caller's vector.
    const glm::vec3 d = direction / len;
    const glm::vec3 pad(radius);
    const float reach = impl_->Reach(origin, d, maxDistance, pad);
    if (reach < 0.0f) return false;
    const bool withTriggers = impl_->HitsTriggers(triggers);
    Nearest best;
    ForEachOnPath(impl_->broadphase, origin, origin + d * reach, pad, [&](const Collider& c, const ColliderState& s) {
        if (!impl_->Accepts(c, mask, withTriggers)) return;
        RaycastHit h;
        // A collider that the sphere touches at the start is left out like a miss, and the others
        // are still considered. Each one is swept over the full reach, and Offer picks the
        // nearest.
        if (phys::SphereSweepCollider(c, s, origin, radius, d, reach, h) == phys::SweepResult::Hit) best.Offer(h, s.id);
    });
    if (best.found) hit = best.hit;
    return best.found;
}

bool PhysicsWorld::BoxCast(const glm::vec3& centre, const glm::vec3& halfExtents, const glm::vec3& direction,
                           RaycastHit& hit, const glm::quat& orientation, float maxDistance, LayerMask mask,
                           QueryTriggerInteraction triggers) {
    impl_->Sync();
    const float len = glm::length(direction);
    if (!Finite(centre) || !Finite(halfExtents) || !(len > 0.0f) || !std::isfinite(len) || !(maxDistance >= 0.0f)) {
        return false;
    }
    const glm::vec3 d = direction / len;
    phys::Obb box;
    box.centre = centre;
    // The box's axes must be unit vectors, and a quaternion that is not normalised would scale
    // them.
    box.axes = glm::mat3_cast(glm::normalize(orientation));
    // Negative half sizes count as positive, and a flat box gets a sliver of thickness: (1, 0, -2)
    // becomes (1, 1e-7, 2).
    box.half = glm::max(glm::abs(halfExtents), glm::vec3(1e-7f));
    glm::vec3 pad(0.0f);
    // Adds up how far each rotated axis extends along x, y and z, which gives the half size of the
    // upright box around it. Half sizes (2, 1, 1) turned a quarter turn about z give a pad of (1,
    // 2, 1).
    for (int i = 0; i < 3; ++i) pad += glm::abs(box.axes[i]) * box.half[i];
    const float reach = impl_->Reach(centre, d, maxDistance, pad);
    if (reach < 0.0f) return false;
    const bool withTriggers = impl_->HitsTriggers(triggers);
    Nearest best;
    ForEachOnPath(impl_->broadphase, centre, centre + d * reach, pad, [&](const Collider& c, const ColliderState& s) {
        if (!impl_->Accepts(c, mask, withTriggers)) return;
        RaycastHit h;
        if (phys::BoxSweepCollider(c, s, box, d, reach, h) == phys::SweepResult::Hit) best.Offer(h, s.id);
    });
    if (best.found) hit = best.hit;
    return best.found;
}

int PhysicsWorld::OverlapSphereNonAlloc(const glm::vec3& centre, float radius, Collider** results, int capacity,
                                        LayerMask mask, QueryTriggerInteraction triggers) {
    if (!results || capacity <= 0) {
        impl_->Sync();
        return 0;
    }
    std::vector<Collider*> all = OverlapSphere(centre, radius, mask, triggers);
    // A count equal to the capacity may mean that more colliders overlap than fitted. Entries past
    // the count are left untouched.
    const int count = std::min(capacity, static_cast<int>(all.size()));
    std::copy(all.begin(), all.begin() + count, results);
    return count;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const glm::vec3& centre, float radius, LayerMask mask,
                                                   QueryTriggerInteraction triggers) {
    impl_->Sync();
    std::vector<Collider*> out;
    // A radius of zero is allowed and tests a single point; negative, NaN and infinite radii find
    // nothing.
    if (!Finite(centre) || !(radius >= 0.0f) || !std::isfinite(radius)) return out;
    const bool withTriggers = impl_->HitsTriggers(triggers);
    std::vector<std::pair<std::uint64_t, Collider*>> found;
    ForEachOnPath(impl_->broadphase, centre, centre, glm::vec3(radius), [&](const Collider& c, const ColliderState& s) {
        if (!impl_->Accepts(c, mask, withTriggers)) return;
        if (phys::SphereOverlapsCollider(c, s, centre, radius)) found.emplace_back(s.id, const_cast<Collider*>(&c));
    });
    // Sorted by id so that the result, and what the fixed-size variant keeps of it, does not
    // depend on the broadphase's order.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    out.reserve(found.size());
    for (const auto& f : found) out.push_back(f.second);
    return out;
}

bool PhysicsWorld::CheckSphere(const glm::vec3& centre, float radius, LayerMask mask,
                               QueryTriggerInteraction triggers) {
    return !OverlapSphere(centre, radius, mask, triggers).empty();
}

}  // namespace np
