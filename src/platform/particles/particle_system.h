#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/particles/particle_modules.h"
#include "platform/random/random.h"
#include "platform/render/particle_batch.h"

namespace np {

enum class ParticleStopBehavior {
    StopEmitting,          // live particles finish their lives
    StopEmittingAndClear,  // and vanish at once
};

// A particle effect: emits camera-facing particles from a shape, moves them under gravity,
// colours and sizes them over their lives, optionally collides them with planes and the game's
// colliders, and hands them to the renderer as billboards: it is the ParticleBatch the renderer
// finds on its object, refilled at the end of every step.
//
// Playing and emitting: with main().playOnAwake the effect plays from the first step after it
// becomes active and enabled (a Play or Stop before that step wins). Play starts an emission cycle of `main().duration` seconds (rate over
// time plus bursts); a looping effect starts the next cycle at once, a single cycle ends and the
// effect stops playing when its last particle has died. Stop ends emission; isPlaying() is false
// from then on, while the live particles finish unless cleared. Emit(n) adds particles at once
// whether the effect plays or not. Live particles move whenever the component is active and
// enabled; on an inactive object they freeze (and are not drawn).
//
// Stepping: every frame in LateUpdate, by the frame time (or the real frame time). Particles
// already alive move first (with their contacts), then the step's new particles are born at the
// emitter as it stands after every Update and animation of the frame.
//
// Contacts (collision module on): a particle whose path this step crosses a plane or hits the
// collider query makes one ParticleCollisionEvent, then loses lifetime (dies at a loss of 1) or
// bounces. After the step the events go to the listeners added here, then, for each touched
// object, to its components implementing ParticleCollisionReceiver and to those offering the
// named operation "OnParticleCollision".
//
// Randomness comes from the effect's own np::Random, seeded from the engine's generator when
// the component wakes (so a --seed run repeats exactly) or by SetRandomSeed, after which every
// Play from a stop repeats the same particles.
class ParticleSystem : public ParticleBatch {
public:
    struct Particle {
        glm::vec3 position{0.0f};  // in the simulation space
        glm::vec3 velocity{0.0f};  // in the simulation space
        float age = 0.0f;
        float lifetime = 1.0f;
        float startSize = 1.0f;
        float size = 1.0f;  // now: start size x size over lifetime
        float rotation = 0.0f;
        Color startColor = Color::White();
    };

    using CollisionListener = std::function<void(ParticleSystem& source, const ParticleCollisionEvent& event)>;

    ParticleSystem() = default;

    // Modules, changeable at any time; new values act on the next particles / step.
    ParticleMainModule& main() { return main_; }
    const ParticleMainModule& main() const { return main_; }
    ParticleEmissionModule& emission() { return emission_; }
    const ParticleEmissionModule& emission() const { return emission_; }
    ParticleShapeModule& shape() { return shape_; }
    const ParticleShapeModule& shape() const { return shape_; }
    ParticleColorOverLifetimeModule& colorOverLifetime() { return colorOverLifetime_; }
    const ParticleColorOverLifetimeModule& colorOverLifetime() const { return colorOverLifetime_; }
    ParticleSizeOverLifetimeModule& sizeOverLifetime() { return sizeOverLifetime_; }
    const ParticleSizeOverLifetimeModule& sizeOverLifetime() const { return sizeOverLifetime_; }
    ParticleCollisionModule& collision() { return collision_; }
    const ParticleCollisionModule& collision() const { return collision_; }
    ParticleRendererModule& renderer() { return renderer_; }
    const ParticleRendererModule& renderer() const { return renderer_; }

    // Shorthands for the settings the game changes while playing.
    void SetStartColor(Color color) { main_.startColor = color; }
    Color startColor() const { return main_.startColor; }
    void SetEmissionEnabled(bool enabled) { emission_.enabled = enabled; }
    bool emissionEnabled() const { return emission_.enabled; }
    void SetCollisionEnabled(bool enabled) { collision_.enabled = enabled; }
    int sortingOrder() const { return renderer_.sortingOrder; }
    void SetSortingOrder(int order) { renderer_.sortingOrder = order; }
    // The last colour key of the colour-over-lifetime gradient.
    Color lastColorKey() const { return colorOverLifetime_.gradient.lastColorKey(); }
    void SetLastColorKey(Color color) { colorOverLifetime_.gradient.SetLastColorKey(color); }

    // Starts emitting from the cycle's start; nothing when already playing.
    void Play();
    void Stop(ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    // Removes every live particle at once; emission carries on.
    void Clear();
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && !cycleOver_; }
    // Neither playing nor holding live particles.
    bool isStopped() const { return !playing_ && particles_.empty(); }
    // Births `count` particles now at the emitter (fewer when the effect is full).
    void Emit(int count);
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Seconds into the current emission cycle.
    float time() const { return static_cast<float>(cycleTime_); }

    void AddCollisionPlane(const glm::vec3& point, const glm::vec3& normal, GameObject* object = nullptr);
    void ClearCollisionPlanes() { collision_.planes.clear(); }
    void SetColliderQuery(ParticleColliderQuery query) { collision_.colliderQuery = std::move(query); }
    // Returns an id for RemoveCollisionListener.
    int AddCollisionListener(CollisionListener listener);
    void RemoveCollisionListener(int id);
    // Every contact of the last step, in the order they happened.
    const std::vector<ParticleCollisionEvent>& collisionEvents() const { return lastEvents_; }
    // The effect whose contacts are being delivered, while "OnParticleCollision" operations
    // run; null otherwise.
    static ParticleSystem* collisionSource();

    void SetRandomSeed(std::uint32_t seed);
    std::uint32_t randomSeed() const { return seed_; }

    // Advances the effect by `seconds`: moves, collides and retires particles, then emits.
    void Simulate(float seconds);

    const std::vector<Particle>& liveParticles() const { return particles_; }
    // A particle's world position.
    glm::vec3 WorldPosition(const Particle& particle) const;

protected:
    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    struct Emitter {
        glm::mat4 localToWorld{1.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    struct Contact {
        float fraction = 2.0f;  // along the step's path
        glm::vec3 point{0.0f};
        glm::vec3 normal{0.0f};
        GameObject* object = nullptr;
    };

    Emitter CurrentEmitter() const;
    void EmitAt(const Emitter& emitter, int count);
    void MoveParticles(float dt, const Emitter& emitter);
    bool FindContact(const glm::vec3& from, const glm::vec3& to, float radius, Contact& contact) const;
    void RunEmission(float dt, const Emitter& emitter);
    void DeliverContacts();
    void CheckFinished();
    // Refills the billboards the renderer draws from the live particles.
    void RefreshBillboards();
    // Colour and size over a lifetime, sampled into tables whenever their keys change, so the
    // per-particle cost is a lookup whatever the number of keys.
    void RefreshLifetimeTables();
    float SizeFactor(float life) const;
    static constexpr int kLifetimeSteps = 64;
    struct LifetimeTables {
        bool valid = false;
        bool colorOn = false;
        bool sizeOn = false;
        std::vector<GradientColorKey> colorKeys;
        std::vector<GradientAlphaKey> alphaKeys;
        std::vector<Keyframe> sizeKeys;
        std::array<Color, kLifetimeSteps + 1> color{};
        std::array<float, kLifetimeSteps + 1> size{};
    };

    ParticleMainModule main_;
    ParticleEmissionModule emission_;
    ParticleShapeModule shape_;
    ParticleColorOverLifetimeModule colorOverLifetime_;
    ParticleSizeOverLifetimeModule sizeOverLifetime_;
    ParticleCollisionModule collision_;
    ParticleRendererModule renderer_;

    std::vector<Particle> particles_;
    LifetimeTables tables_;
    // The planes as normal and offset along it, rebuilt each step with collisions.
    struct PlaneCache {
        glm::vec3 normal;
        float offset;
    };
    std::vector<PlaneCache> planeCache_;
    std::vector<ParticleCollisionEvent> stepEvents_;
    std::vector<ParticleCollisionEvent> lastEvents_;
    std::vector<std::pair<int, CollisionListener>> listeners_;
    int nextListenerId_ = 1;

    Random random_;
    std::uint32_t seed_ = 0;
    bool seedFixed_ = false;

    double cycleTime_ = 0.0;
    double emitDebt_ = 0.0;  // fractional particles owed by the rate
    bool playing_ = false;
    bool cycleOver_ = false;
    bool cycleFresh_ = false;  // bursts at time 0 still due
    bool finishReported_ = true;
    bool playOnEnablePending_ = false;
};

}  // namespace np
