#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/animation/animation_curve.h"
#include "platform/math/color.h"
#include "platform/particles/color_gradient.h"
#include "platform/particles/particle_collision.h"

namespace np {

class Texture;

// A value picked uniformly between two bounds for each new particle (equal bounds: a constant).
struct FloatRange {
    float min = 0.0f;
    float max = 0.0f;
    FloatRange() = default;
    FloatRange(float value) : min(value), max(value) {}  // implicit: a constant reads as a plain number
    FloatRange(float low, float high) : min(low), max(high) {}
};

enum class ParticleSimulationSpace {
    Local,  // particles move with the emitter
    World,  // particles stay where they were born when the emitter moves
};

enum class ParticleStopAction { None, Disable, Destroy };

// Settings of the whole effect and of every new particle.
struct ParticleMainModule {
    float duration = 5.0f;  // seconds of one emission cycle
    bool looping = true;
    bool playOnAwake = true;  // plays whenever the object becomes active and enabled
    FloatRange startLifetime{5.0f};
    FloatRange startSpeed{5.0f};
    FloatRange startSize{1.0f};
    FloatRange startRotation{0.0f};  // degrees about the view axis
    Color startColor = Color::White();
    glm::vec3 gravity{0.0f};  // world acceleration, units per second squared
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    int maxParticles = 1000;
    bool useUnscaledTime = false;
    // What happens to the object once the effect has finished (stopped or its single cycle
    // over, and no particle left).
    ParticleStopAction stopAction = ParticleStopAction::None;

    // Gravity as a multiple of the usual 9.81 downwards.
    void SetGravityModifier(float modifier) { gravity = {0.0f, -9.81f * modifier, 0.0f}; }
};

struct ParticleBurst {
    float time = 0.0f;  // seconds into the cycle
    int count = 0;
};

struct ParticleEmissionModule {
    bool enabled = true;  // rate and bursts; Emit(n) works either way
    float rateOverTime = 10.0f;  // particles per second
    std::vector<ParticleBurst> bursts;
};

enum class ParticleShapeType {
    Point,   // from the emitter's origin in every direction
    Sphere,  // from inside the ball (or its surface), outwards
    Cone,    // from a disc across the forward axis, within `angle` of forward
    Box,     // from inside the box, along forward
};

// Where new particles start and which way they fly, in the emitter's own space (+z forward).
struct ParticleShapeModule {
    ParticleShapeType type = ParticleShapeType::Cone;
    float angle = 25.0f;  // cone half-angle, degrees
    float radius = 1.0f;  // sphere radius, cone base radius
    glm::vec3 boxSize{1.0f};
    bool emitFromShell = false;  // sphere: surface only
    glm::vec3 position{0.0f};  // offset of the shape in the emitter's space
    glm::vec3 rotation{0.0f};  // Euler degrees of the shape in the emitter's space
};

// Multiplies each particle's start colour over its life (0 = birth, 1 = death).
struct ParticleColorOverLifetimeModule {
    bool enabled = false;
    ColorGradient gradient;
};

// Multiplies each particle's start size over its life (0 = birth, 1 = death).
struct ParticleSizeOverLifetimeModule {
    bool enabled = false;
    AnimationCurve size = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 1.0f);
};

struct ParticleCollisionModule {
    bool enabled = false;
    // Share of a particle's lifetime taken away by each contact; 1 kills it on contact.
    float lifetimeLoss = 0.0f;
    float bounce = 0.5f;  // share of the speed into the surface that comes back out
    float dampen = 0.0f;  // share of the speed along the surface lost on contact
    // Radius of a particle for plane contacts, as a share of half its size (0: its centre).
    float radiusScale = 1.0f;
    // Contacts go to the touched object's components (receivers and "OnParticleCollision").
    bool sendCollisionMessages = true;
    std::vector<ParticleCollisionPlane> planes;
    ParticleColliderQuery colliderQuery;  // none: planes only
};

struct ParticleRendererModule {
    int sortingOrder = 0;  // drawing order among particle effects; higher draws later (on top)
    std::shared_ptr<const Texture> texture;  // none: a soft round dot
    bool additive = false;
};

}  // namespace np
