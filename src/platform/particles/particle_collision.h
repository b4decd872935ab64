#pragma once

#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/ref.h"

namespace np {

class GameObject;
class ParticleSystem;

// One particle touching something.
struct ParticleCollisionEvent {
    glm::vec3 intersection{0.0f};  // world point of contact on the surface
    glm::vec3 normal{0.0f, 1.0f, 0.0f};  // world surface normal, facing the particle
    glm::vec3 velocity{0.0f};  // world velocity of the particle when it arrived
    Ref<GameObject> otherObject;  // the object touched, when known

    GameObject* other() const { return otherObject.get(); }
};

// What a collider query reports for the segment a particle travels in one step.
struct ParticleColliderHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    GameObject* object = nullptr;
};

// Tests the world segment a particle moves along in one step against the game's colliders;
// true and the nearest hit when it touches one. The physics layer plugs its queries in here.
// It is asked for every live particle every step with collisions on, also for a particle at
// rest (from == to: does a collider touch this point now?), so that a moving tool sweeps a
// still cloud. Keep it cheap: reject by bounds before any real query.
using ParticleColliderQuery = std::function<bool(glm::vec3 from, glm::vec3 to, ParticleColliderHit& hit)>;

// An infinite one-sided world plane: particles collide when they cross it from the side the
// normal faces.
struct ParticleCollisionPlane {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};  // unit length
    Ref<GameObject> object;
};

// Implemented by components that want to hear about particles touching their object: each
// step with contacts calls it once per particle system, with that system's contacts on this
// object in the order they happened. (Components can also register a named operation
// "OnParticleCollision"; ParticleSystem::collisionSource() tells it which system hit.)
class ParticleCollisionReceiver {
public:
    virtual ~ParticleCollisionReceiver() = default;
    virtual void OnParticleCollision(ParticleSystem& source, const std::vector<ParticleCollisionEvent>& events) = 0;
};

}  // namespace np
