/*
 * Compares the contacts of one step with those of the step before and reports the difference to
 * the listeners on both objects. Collect gathers the touching pairs into current_, merges them
 * with previous_ into events_, and then makes them the new previous_. Deliver empties events_ and
 * calls out, so it belongs after Collect. Each pair carries a snapshot of bodies, layers and
 * velocities, which lets an exit be reported when Bullet no longer has the contact.
 */
#include "platform/physics/bullet/contact_tracker.h"

#include <algorithm>
#include <utility>

namespace np {

namespace {

// Finds the collider behind one side of a contact through the ProxyTag in the user pointer. Gives
// null for an untagged object or a body without children, and Collect then skips the contact.
Collider* Resolve(const btCollisionObject* object, int childIndex) {
    auto* tag = static_cast<ProxyTag*>(object->getUserPointer());
    if (!tag) return nullptr;
    if (tag->kind == ProxyTag::Kind::Collider) return static_cast<ColliderState*>(tag)->owner;
    const BodyState& body = *static_cast<BodyState*>(tag);
    if (body.children.empty()) return nullptr;
    // Compound contacts name the child, unless a mesh child's triangle index took the slot.
    if (body.children.size() > 1 && childIndex >= 0 && static_cast<size_t>(childIndex) < body.children.size()) {
        return body.children[static_cast<size_t>(childIndex)];
    }
    // A sole child needs no index, and an index outside the list falls back to the child with the
    // lowest id.
    return body.children.front();
}

glm::vec3 VelocityOf(Rigidbody* body) {
    if (!body) return glm::vec3(0.0f);
    const BodyState& s = PhysicsAccess::State(*body);
    return s.rigid ? ToGlm(s.rigid->getLinearVelocity()) : glm::vec3(0.0f);
}

// Orders by first id, then second: (3, 9) comes before (4, 1), and (4, 1) before (4, 2).
bool KeyLess(std::uint64_t a1, std::uint64_t b1, std::uint64_t a2, std::uint64_t b2) {
    return a1 != a2 ? a1 < a2 : b1 < b2;
}

}  // namespace

// Forgets touching pairs without queuing exits for them; pairs that still touch at the next
// Collect enter again.
void ContactTracker::Clear() {
    previous_.clear();
    current_.clear();
    events_.clear();
}

// Ids 7 and 3 give a pair with 3 as A, whichever way round they arrive. The returned pointer holds
// only until the next call, since push_back may move the pairs.
ContactTracker::Pair* ContactTracker::FindOrAdd(Collider& x, Collider& y) {
    const std::uint64_t ix = PhysicsAccess::State(x).id, iy = PhysicsAccess::State(y).id;
    Collider& a = ix < iy ? x : y;
    Collider& b = ix < iy ? y : x;
    const std::uint64_t ia = std::min(ix, iy), ib = std::max(ix, iy);
    for (Pair& p : current_) {
        if (p.idA == ia && p.idB == ib) return &p;
    }
    Pair p;
    p.idA = ia;
    p.idB = ib;
    p.a = &a;
    p.b = &b;
    p.bodyA = a.attachedBody();
    p.bodyB = b.attachedBody();
    p.layerA = a.gameObject().layer();
    p.layerB = b.gameObject().layer();
    p.trigger = a.isTrigger() || b.isTrigger();
    p.velocityA = VelocityOf(p.bodyA.get());
    p.velocityB = VelocityOf(p.bodyB.get());
    current_.push_back(std::move(p));
    return &current_.back();
}

// Meant to run once per step: a second run on the same contacts would turn enters into stays, and
// events not yet delivered are dropped.
void ContactTracker::Collect(btCollisionDispatcher& dispatcher, float contactOffset) {
    current_.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        const int points = manifold->getNumContacts();
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& pt = manifold->getContactPoint(j);
            Collider* c0 = Resolve(manifold->getBody0(), pt.m_index0);
            Collider* c1 = Resolve(manifold->getBody1(), pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            const bool trigger = c0->isTrigger() || c1->isTrigger();
            // Distance is negative in penetration. With an offset of 0.01, a gap of 0.005 counts
            // as touching for a solid pair but not for a trigger. Skipping before FindOrAdd means
            // a pair in current_ has at least one contact.
            if (pt.getDistance() > (trigger ? 0.0f : contactOffset)) continue;
            Pair* pair = FindOrAdd(*c0, *c1);
            RawContact rc;
            // Bullet's body order need not match the id order. When it is reversed, the points
            // swap and the normal, which Bullet gives from its B to its A, changes sign.
            const bool straight = pair->a.get() == c0;
            rc.onA = ToGlm(straight ? pt.m_positionWorldOnA : pt.m_positionWorldOnB);
            rc.onB = ToGlm(straight ? pt.m_positionWorldOnB : pt.m_positionWorldOnA);
            rc.normalBtoA = ToGlm(straight ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB);
            rc.distance = pt.getDistance();
            rc.impulse = pt.getAppliedImpulse();
            pair->contacts.push_back(rc);
        }
    }
    for (Pair& p : current_) {
        // Deepest contact first; equal distances keep Bullet's order.
        std::stable_sort(p.contacts.begin(), p.contacts.end(),
                         [](const RawContact& x, const RawContact& y) { return x.distance < y.distance; });
    }
    std::sort(current_.begin(), current_.end(),
              [](const Pair& x, const Pair& y) { return KeyLess(x.idA, x.idB, y.idA, y.idB); });

    // Walk both sorted lists: only now is enter, in both is stay, only before is exit. A pair
    // whose collider was destroyed ends without a callback: there is nothing left to name.
    events_.clear();
    size_t i = 0, k = 0;
    while (i < previous_.size() || k < current_.size()) {
        // With (1,2) and (1,5) before and (1,5) and (2,3) now, the walk gives exit, stay, enter.
        // It only works because both lists are sorted by KeyLess.
        const bool takePrev = k == current_.size() ||
                              (i < previous_.size() && KeyLess(previous_[i].idA, previous_[i].idB, current_[k].idA,
                                                               current_[k].idB));
        if (takePrev) {
            Pair& p = previous_[i++];
            if (p.a && p.b) {
                // An exit carries no contacts and zero velocities, so its impulse and relative
                // velocity come out as zero.
                p.contacts.clear();
                p.velocityA = p.velocityB = glm::vec3(0.0f);
                events_.push_back({Phase::Exit, std::move(p)});
            }
            continue;
        }
        const bool both = i < previous_.size() && previous_[i].idA == current_[k].idA && previous_[i].idB == current_[k].idB;
        // Copied, not moved, because current_ becomes previous_ for the next step.
        events_.push_back({both ? Phase::Stay : Phase::Enter, current_[k]});
        if (both) ++i;
        ++k;
    }
    previous_.swap(current_);
    current_.clear();
}

void ContactTracker::DeliverTo(const Pair& pair, Phase phase, bool toA) {
    Collider* self = (toA ? pair.a : pair.b).get();
    if (!self) return;
    GameObject& object = self->gameObject();
    Ref<GameObject> objectRef(&object);
    // Listeners are collected before any call, since a callback may change the object's component
    // list.
    std::vector<Ref<Component>> listeners;
    for (const auto& c : object.components()) {
        if (dynamic_cast<CollisionListener*>(c.get())) listeners.emplace_back(c.get());
    }
    if (listeners.empty()) return;

    Collision collision;
    if (!pair.trigger) {
        std::vector<ContactPoint> contacts;
        contacts.reserve(pair.contacts.size());
        glm::vec3 impulse(0.0f);
        for (const RawContact& rc : pair.contacts) {
            ContactPoint cp;
            // The point lies on the other collider's surface and the normal points from the other
            // towards this one, so the summed impulse is the push this side received.
            cp.point = toA ? rc.onB : rc.onA;
            cp.normal = toA ? rc.normalBtoA : -rc.normalBtoA;
            cp.separation = rc.distance;
            cp.thisCollider = toA ? pair.a : pair.b;
            cp.otherCollider = toA ? pair.b : pair.a;
            impulse += cp.normal * rc.impulse;
            contacts.push_back(std::move(cp));
        }
        Collider* other = (toA ? pair.b : pair.a).get();
        // Relative velocity is this side's minus the other's: 5 against 2 along an axis gives 3.
        PhysicsAccess::Fill(collision, other, other ? &other->gameObject() : nullptr,
                            (toA ? pair.bodyB : pair.bodyA).get(), toA ? pair.layerB : pair.layerA,
                            std::move(contacts), toA ? pair.velocityA - pair.velocityB : pair.velocityB - pair.velocityA,
                            impulse);
    }

    for (const Ref<Component>& ref : listeners) {
        // Checked again before each call, as an earlier listener may have destroyed the object or
        // disabled a later listener.
        if (!objectRef) return;
        Component* component = ref.get();
        if (!component || !component->isActiveAndEnabled()) continue;
        auto* listener = dynamic_cast<CollisionListener*>(component);
        if (pair.trigger) {
            Collider* other = (toA ? pair.b : pair.a).get();
            // A trigger callback needs a live collider to pass, so the rest are skipped once the
            // other is gone.
            if (!other) return;
            switch (phase) {
                case Phase::Enter: listener->OnTriggerEnter(*other); break;
                case Phase::Stay: listener->OnTriggerStay(*other); break;
                case Phase::Exit: listener->OnTriggerExit(*other); break;
            }
        } else {
            switch (phase) {
                case Phase::Enter: listener->OnCollisionEnter(collision); break;
                case Phase::Stay: listener->OnCollisionStay(collision); break;
                case Phase::Exit: listener->OnCollisionExit(collision); break;
            }
        }
    }
}

void ContactTracker::Deliver() {
    // Listeners may step nothing, but they may do anything else; work on our own copy.
    std::vector<Event> events;
    // The swap also leaves events_ empty, so a second Deliver without a new Collect calls nothing.
    events.swap(events_);
    for (const Event& e : events) {
        DeliverTo(e.pair, e.phase, true);
        DeliverTo(e.pair, e.phase, false);
    }
}

}  // namespace np
