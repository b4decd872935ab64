#pragma once

#include <cstdint>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>

#include "platform/physics/bullet/physics_state.h"

namespace np {

// Turns Bullet's contact manifolds after each step into enter / stay / exit callbacks.
//
// Pairs are kept by the ids of their two colliders (lower first), so a pair survives Bullet
// dropping and re-creating its manifold (a body turned kinematic, a rebuilt mesh). The step's
// callbacks go out in the order of those ids, for each pair to the lower collider's object
// first; every callback names the other collider.
class ContactTracker {
public:
    // Reads the touching pairs of the step just taken. Solid pairs touch when a contact point
    // is within `contactOffset`; pairs with a trigger when they overlap.
    void Collect(btCollisionDispatcher& dispatcher, float contactOffset);
    // Calls the listeners. Safe against listeners destroying or disabling anything.
    void Deliver();
    void Clear();

private:
    struct RawContact {
        glm::vec3 onA{0.0f}, onB{0.0f};
        glm::vec3 normalBtoA{0.0f, 1.0f, 0.0f};
        float distance = 0.0f;
        float impulse = 0.0f;
    };
    struct Pair {
        std::uint64_t idA = 0, idB = 0;
        Ref<Collider> a, b;
        Ref<Rigidbody> bodyA, bodyB;
        int layerA = 0, layerB = 0;
        bool trigger = false;
        std::vector<RawContact> contacts;
        glm::vec3 velocityA{0.0f}, velocityB{0.0f};
    };
    enum class Phase { Enter, Stay, Exit };
    struct Event {
        Phase phase;
        Pair pair;
    };

    Pair* FindOrAdd(Collider& a, Collider& b);
    static void DeliverTo(const Pair& pair, Phase phase, bool toA);

    std::vector<Pair> previous_;
    std::vector<Pair> current_;
    std::vector<Event> events_;
};

}  // namespace np
