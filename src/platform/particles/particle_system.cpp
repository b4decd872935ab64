/*
 * Runs a particle effect step by step: LateUpdate feeds the frame time to Simulate, which
 * refreshes the lifetime tables, moves and collides live particles, emits new ones, rebuilds the
 * billboards and then reports contacts and checks for the end. Contacts gather in stepEvents_
 * during the move and are swapped into lastEvents_ before delivery, so callbacks see a completed
 * step. Callbacks may destroy the effect or change its lists, which is why delivery works on
 * copies and rechecks its references. Play and Stop mostly set flags that the next step acts on,
 * while Emit adds particles at once.
 */
#include "platform/particles/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/log/log.h"
#include "platform/particles/particle_emission_shape.h"
#include "platform/scene/game_object.h"

namespace np {

namespace {

// Bursts of a looping cycle shorter than a frame would otherwise pile up without bound.
constexpr long kMaxCyclesPerStep = 16;
// A bounced particle is set this far off the surface so that it does not touch it again at once.
constexpr float kSurfaceOffset = 1e-4f;
constexpr const char* kCollisionOperation = "OnParticleCollision";

// Set just around a named operation call, which passes no source argument; thread_local keeps
// deliveries on different threads apart.
thread_local ParticleSystem* tDeliveringSource = nullptr;

}  // namespace

ParticleSystem* ParticleSystem::collisionSource() { return tDeliveringSource; }

// --- Lifecycle --------------------------------------------------------------------------------

void ParticleSystem::Awake() {
    // A seed set before waking wins, and the engine's generator is then not advanced.
    if (!seedFixed_) {
        seed_ = engine().random().NextUInt();
        random_.InitState(seed_);
    }
}

void ParticleSystem::OnEnable() { playOnEnablePending_ = true; }

void ParticleSystem::LateUpdate() {
    // Played at the first step after enabling, so that settings made right after adding the
    // component (play on awake off, a stop) still count.
    if (playOnEnablePending_) {
        playOnEnablePending_ = false;
        if (main_.playOnAwake && !playing_) Play();
    }
    const Time& t = engine().time();
    Simulate(static_cast<float>(main_.useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime));
}

void ParticleSystem::SetRandomSeed(std::uint32_t seed) {
    seed_ = seed;
    seedFixed_ = true;
    random_.InitState(seed);
}

// --- Control ----------------------------------------------------------------------------------

void ParticleSystem::Play() {
    playOnEnablePending_ = false;
    if (playing_) return;
    // Only a fixed seed is rewound; otherwise a replay carries on from the generator's current
    // state and gives different particles.
    if (seedFixed_) random_.InitState(seed_);
    playing_ = true;
    cycleOver_ = false;
    // Lets a burst at time 0 fire: the first step starts at 0, which would otherwise count as
    // already past.
    cycleFresh_ = true;
    cycleTime_ = 0.0;
    emitDebt_ = 0.0;
    finishReported_ = false;
}

void ParticleSystem::Stop(ParticleStopBehavior behavior) {
    playOnEnablePending_ = false;
    playing_ = false;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) Clear();
}

void ParticleSystem::Clear() {
    particles_.clear();
    // The billboards go too, or the removed particles would stay in the batch until the next step
    // refills it.
    ParticleBatch::particles.clear();
}

void ParticleSystem::Emit(int count) {
    if (count <= 0) return;
    EmitAt(CurrentEmitter(), count);
    // Arms the stop action again, so a burst from a stopped effect also ends in one once its
    // particles die.
    finishReported_ = false;
}

void ParticleSystem::AddCollisionPlane(const glm::vec3& point, const glm::vec3& normal, GameObject* object) {
    const float length = glm::length(normal);
    // Written as a negated comparison so that a NaN length is rejected along with a zero one.
    if (!(length > 1e-6f)) {
        Log::Error("ParticleSystem on \"" + name() + "\": a collision plane needs a non-zero normal; plane ignored");
        return;
    }
    collision_.planes.push_back({point, normal / length, object});
}

int ParticleSystem::AddCollisionListener(CollisionListener listener) {
    const int id = nextListenerId_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void ParticleSystem::RemoveCollisionListener(int id) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [&](const auto& l) { return l.first == id; }),
                     listeners_.end());
}

// --- Simulation -------------------------------------------------------------------------------

ParticleSystem::Emitter ParticleSystem::CurrentEmitter() const {
    return {transform().localToWorldMatrix(), transform().rotation()};
}

glm::vec3 ParticleSystem::WorldPosition(const Particle& p) const {
    if (main_.simulationSpace == ParticleSimulationSpace::World) return p.position;
    return glm::vec3(transform().localToWorldMatrix() * glm::vec4(p.position, 1.0f));
}

void ParticleSystem::EmitAt(const Emitter& emitter, int count) {
    // The live count can exceed maxParticles after the limit is lowered; room is then 0 and
    // nothing is born, but no live particle is removed.
    const int room = std::max(0, main_.maxParticles - static_cast<int>(particles_.size()));
    count = std::min(count, room);
    const bool world = main_.simulationSpace == ParticleSimulationSpace::World;
    for (int i = 0; i < count; ++i) {
        glm::vec3 position;
        glm::vec3 direction;
        SampleEmissionShape(shape_, random_, position, direction);
        Particle p;
        const float speed = random_.Range(main_.startSpeed.min, main_.startSpeed.max);
        // The floor keeps age / lifetime defined when the range is zero or negative.
        p.lifetime = std::max(1e-4f, random_.Range(main_.startLifetime.min, main_.startLifetime.max));
        p.startSize = random_.Range(main_.startSize.min, main_.startSize.max);
        p.size = p.startSize * SizeFactor(0.0f);
        p.rotation = random_.Range(main_.startRotation.min, main_.startRotation.max);
        p.startColor = main_.startColor;
        if (world) {
            p.position = glm::vec3(emitter.localToWorld * glm::vec4(position, 1.0f));
            p.velocity = emitter.rotation * direction * speed;
        } else {
            p.position = position;
            p.velocity = direction * speed;
        }
        particles_.push_back(p);
    }
}

// Finds the earliest contact on the path, planes first and then the collider query. Contact starts
// with fraction 2, beyond the path's end at 1, so the first candidate is accepted and later ones
// must be strictly nearer; on a tie the earlier plane, or a plane over a collider, is kept.
bool ParticleSystem::FindContact(const glm::vec3& from, const glm::vec3& to, float radius, Contact& contact) const {
    bool found = false;
    // A particle at rest cannot cross a plane; colliders may still move onto it.
    const size_t planes = from == to ? 0 : planeCache_.size();
    for (size_t i = 0; i < planes; ++i) {
        const PlaneCache& plane = planeCache_[i];
        // Signed distance of the particle's near side from the plane. A start below zero is
        // skipped, so particles already behind or overlapping the plane pass freely.
        const float d0 = glm::dot(from, plane.normal) - plane.offset - radius;
        if (d0 < 0.0f) continue;
        const float d1 = glm::dot(to, plane.normal) - plane.offset - radius;
        if (d1 >= 0.0f) continue;
        // Share of the path travelled at the crossing: from 1 above to 3 below, 1 / (1 + 3) =
        // 0.25. The two tests above make the divisor positive.
        const float f = d0 / (d0 - d1);
        if (f >= contact.fraction) continue;
        contact.fraction = f;
        // Steps back from the particle's centre by its radius to reach the surface itself.
        contact.point = from + (to - from) * f - plane.normal * radius;
        contact.normal = plane.normal;
        contact.object = collision_.planes[i].object.get();
        found = true;
    }
    if (collision_.colliderQuery) {
        ParticleColliderHit hit;
        if (collision_.colliderQuery(from, to, hit)) {
            const float span = glm::length(to - from);
            // A resting particle has no path to measure along, so its hit counts as immediate.
            const float f = span > 0.0f ? std::clamp(glm::length(hit.point - from) / span, 0.0f, 1.0f) : 0.0f;
            if (f < contact.fraction) {
                const float n = glm::length(hit.normal);
                contact.fraction = f;
                contact.point = hit.point;
                // A hit without a usable normal is taken to face against the motion.
                contact.normal = n > 1e-6f ? hit.normal / n : -(to - from) / std::max(span, 1e-6f);
                contact.object = hit.object;
                found = true;
            }
        }
    }
    return found;
}

void ParticleSystem::MoveParticles(float dt, const Emitter& emitter) {
    const bool world = main_.simulationSpace == ParticleSimulationSpace::World;
    // Gravity is given in world axes, so for local particles it is turned into the emitter's axes,
    // or it would tilt with the emitter.
    const glm::vec3 gravityStep = (world ? main_.gravity : glm::inverse(emitter.rotation) * main_.gravity) * dt;

    // Motion first, in one tight pass over every particle.
    for (Particle& p : particles_) {
        p.age += dt;
        // Velocity changes before position, so the move below already uses this step's gravity.
        p.velocity += gravityStep;
        p.size = p.startSize * SizeFactor(p.age / p.lifetime);
    }
    const bool collide = collision_.enabled && (!collision_.planes.empty() || collision_.colliderQuery);
    if (!collide) {
        for (Particle& p : particles_) p.position += p.velocity * dt;
    } else {
        const glm::mat4 worldToLocal = world ? glm::mat4(1.0f) : glm::inverse(emitter.localToWorld);
        const glm::quat toLocal = glm::inverse(emitter.rotation);
        // Half, because size is a full width: size 2 at radiusScale 1 collides with radius 1.
        const float radiusFactor = 0.5f * std::max(0.0f, collision_.radiusScale);
        // Filled in the same order as collision_.planes, because FindContact uses one index for
        // both lists.
        planeCache_.clear();
        for (const ParticleCollisionPlane& plane : collision_.planes) {
            planeCache_.push_back({plane.normal, glm::dot(plane.point, plane.normal)});
        }
        for (Particle& p : particles_) {
            // Already out of lifetime: it is removed below without making a contact.
            if (p.age >= p.lifetime) continue;
            glm::vec3 next = p.position + p.velocity * dt;
            if (next == p.position && !collision_.colliderQuery) continue;
            const glm::vec3 from = world ? p.position : glm::vec3(emitter.localToWorld * glm::vec4(p.position, 1.0f));
            const glm::vec3 to = world ? next : glm::vec3(emitter.localToWorld * glm::vec4(next, 1.0f));
            const float radius = radiusFactor * p.size;
            Contact contact;
            if (FindContact(from, to, radius, contact)) {
                const glm::vec3 velocity = world ? p.velocity : emitter.rotation * p.velocity;
                // Recorded before the bounce, so the event carries the arrival velocity, in world
                // space in either simulation space.
                stepEvents_.push_back({contact.point, contact.normal, velocity, contact.object});
                // Loss is a share of the full lifetime, not of what remains: 0.25 on a 4 second
                // life adds 1 second of age.
                if (collision_.lifetimeLoss > 0.0f) p.age += collision_.lifetimeLoss * p.lifetime;
                if (p.age < p.lifetime) {
                    // Splits the velocity at the surface: (3, -4, 0) on an upward normal with
                    // bounce 0.5 and dampen 0 keeps 3 along it and returns 2 upwards, giving (3,
                    // 2, 0).
                    const glm::vec3 into = glm::dot(velocity, contact.normal) * contact.normal;
                    const glm::vec3 along = velocity - into;
                    const glm::vec3 bounced = along * (1.0f - collision_.dampen) - into * collision_.bounce;
                    // The particle stops at the contact for this step; the rest of its path is
                    // dropped, so it makes at most one contact per step.
                    const glm::vec3 centre = from + (to - from) * contact.fraction + contact.normal * kSurfaceOffset;
                    next = world ? centre : glm::vec3(worldToLocal * glm::vec4(centre, 1.0f));
                    p.velocity = world ? bounced : toLocal * bounced;
                }
            }
            p.position = next;
        }
    }
    // Retire the dead, keeping the others in birth order.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
}

void ParticleSystem::RunEmission(float dt, const Emitter& emitter) {
    if (!playing_ || cycleOver_) return;
    // The floor keeps the divisions and fmod below away from a zero duration.
    const double duration = std::max(1e-3, static_cast<double>(main_.duration));
    const double from = cycleTime_;
    const double to = cycleTime_ + dt;
    if (emission_.enabled) {
        int births = 0;
        for (const ParticleBurst& b : emission_.bursts) {
            const double at = b.time;
            if (at > duration) continue;
            if (!main_.looping) {
                // A single cycle fires a burst in the one step that reaches its time; the fresh
                // flag covers a burst at exactly the start.
                const bool passedBefore = !cycleFresh_ && from >= at;
                if (!passedBefore && to >= at) births += b.count;
                continue;
            }
            // Counts how often the burst's time has come round by x. With duration 2 and a burst
            // at 0.5, x = 2.6 gives floor(2.1 / 2) + 1 = 2, for 0.5 and 2.5.
            auto passesUpTo = [&](double x) -> long {
                return x >= at ? static_cast<long>(std::floor((x - at) / duration)) + 1 : 0;
            };
            const long first = cycleFresh_ ? 0 : passesUpTo(from);
            // The difference of the two counts is what falls within this step, cut to the cap
            // after a long frame.
            const long last = std::min(passesUpTo(to), first + kMaxCyclesPerStep);
            births += static_cast<int>(last - first) * b.count;
        }
        // A single cycle earns no rate past its end, even when the step runs over it.
        const double emittingTime = main_.looping ? (to - from) : std::max(0.0, std::min(to, duration) - from);
        // Fractions carry over between steps: at 10 per second and 0.016 second steps, 0.16 builds
        // up to 1.12 on the seventh, which births one and keeps 0.12.
        emitDebt_ += std::max(0.0f, emission_.rateOverTime) * emittingTime;
        const double whole = std::floor(emitDebt_);
        emitDebt_ -= whole;
        // Limited before the cast, since a huge double would not fit an int.
        births += static_cast<int>(std::min(whole, 1e6));
        EmitAt(emitter, births);
    }
    // Time moves on even with emission disabled, so bursts passed meanwhile are not made up later.
    cycleFresh_ = false;
    cycleTime_ = to;
    if (main_.looping) {
        // Keeps the overshoot, so cycles do not drift: 5.25 with duration 5 continues at 0.25.
        cycleTime_ = std::fmod(cycleTime_, duration);
    } else if (cycleTime_ >= duration) {
        cycleOver_ = true;
    }
}

void ParticleSystem::Simulate(float seconds) {
    // Negative, NaN or infinite time becomes a zero step, which still runs the stages below and
    // can fire a burst due at time 0.
    const float dt = (seconds > 0.0f && std::isfinite(seconds)) ? seconds : 0.0f;
    const Emitter emitter = CurrentEmitter();
    stepEvents_.clear();
    // Must precede moving and emission, as both read the size table through SizeFactor.
    RefreshLifetimeTables();
    MoveParticles(dt, emitter);
    RunEmission(dt, emitter);
    RefreshBillboards();
    // Swapping reuses both buffers, and a step without contacts leaves lastEvents_ empty.
    lastEvents_.swap(stepEvents_);
    const Ref<ParticleSystem> self(this);
    DeliverContacts();
    // A callback may have destroyed this effect, so its members are read again only if the
    // reference still holds.
    if (self) CheckFinished();
}

void ParticleSystem::DeliverContacts() {
    if (lastEvents_.empty()) return;
    const bool anyObject = std::any_of(lastEvents_.begin(), lastEvents_.end(), [](const auto& e) { return e.other(); });
    // Returns before copying the events when nobody could receive them.
    if (listeners_.empty() && (!anyObject || !collision_.sendCollisionMessages)) return;
    // Copied because a callback may step this effect again, which replaces lastEvents_ during the
    // loop.
    const std::vector<ParticleCollisionEvent> events = lastEvents_;
    const Ref<ParticleSystem> self(this);
    if (!listeners_.empty()) {
        // Iterating a copy lets callbacks add or remove listeners; one added now hears nothing
        // until a later delivery.
        const auto listeners = listeners_;
        for (const ParticleCollisionEvent& e : events) {
            for (const auto& [id, listener] : listeners) {
                if (!self) return;
                // Looked up again before each call, so a listener removed by an earlier callback
                // is not called from the copy.
                const bool stillListening = std::any_of(listeners_.begin(), listeners_.end(),
                                                        [&, id = id](const auto& l) { return l.first == id; });
                if (stillListening && listener) listener(*this, e);
            }
        }
    }
    if (!collision_.sendCollisionMessages) return;

    // One delivery per touched object, in the order of first contact.
    std::vector<Ref<GameObject>> objects;
    // Parallel to objects: entry k holds the contacts of objects[k].
    std::vector<std::vector<ParticleCollisionEvent>> perObject;
    for (const ParticleCollisionEvent& e : events) {
        GameObject* other = e.other();
        if (!other) continue;
        size_t k = 0;
        while (k < objects.size() && objects[k].get() != other) ++k;
        if (k == objects.size()) {
            objects.emplace_back(other);
            perObject.emplace_back();
        }
        perObject[k].push_back(e);
    }
    for (size_t k = 0; k < objects.size(); ++k) {
        GameObject* other = objects[k].get();
        if (!self || !other) continue;
        // Gathered up front, because a callback may change the object's component list while it is
        // being walked.
        std::vector<Ref<Component>> components;
        for (const auto& c : other->components()) {
            if (c->IsAlive()) components.emplace_back(c.get());
        }
        for (const Ref<Component>& ref : components) {
            if (!self) return;
            Component* c = ref.get();
            if (!c) continue;
            if (auto* receiver = dynamic_cast<ParticleCollisionReceiver*>(c)) receiver->OnParticleCollision(*this, perObject[k]);
            // Checked afresh, since the receiver call just above may have destroyed the component
            // or this effect.
            if ((c = ref.get()) && self && c->HasOperation(kCollisionOperation)) {
                // Saved and restored so that a delivery nested inside this operation does not
                // leave the outer one without its source.
                ParticleSystem* outer = tDeliveringSource;
                tDeliveringSource = this;
                c->CallOperation(kCollisionOperation);
                tDeliveringSource = outer;
            }
        }
    }
}

void ParticleSystem::CheckFinished() {
    // A finished single cycle keeps playing_ set until its last particle has died.
    if (playing_ && cycleOver_ && particles_.empty()) playing_ = false;
    // finishReported_ starts out true, so an effect that has never played or emitted does not
    // trigger its stop action.
    if (finishReported_ || playing_ || !particles_.empty()) return;
    // Marked before acting, so the action runs once until Play or Emit arms it again.
    finishReported_ = true;
    switch (main_.stopAction) {
        case ParticleStopAction::None:
            break;
        case ParticleStopAction::Disable:
            gameObject().SetActive(false);
            break;
        case ParticleStopAction::Destroy:
            engine().Destroy(&gameObject());
            break;
    }
}

// --- Drawing ----------------------------------------------------------------------------------

void ParticleSystem::RefreshLifetimeTables() {
    const bool colorOn = colorOverLifetime_.enabled;
    const bool sizeOn = sizeOverLifetime_.enabled;
    LifetimeTables& t = tables_;
    // Compares the keys themselves, since the modules can be edited directly without any notice;
    // keys of a disabled module are ignored.
    const bool same = t.valid && t.colorOn == colorOn && t.sizeOn == sizeOn &&
                      (!colorOn || (t.colorKeys == colorOverLifetime_.gradient.colorKeys() &&
                                    t.alphaKeys == colorOverLifetime_.gradient.alphaKeys())) &&
                      (!sizeOn || t.sizeKeys == sizeOverLifetime_.size.keys());
    if (same) return;
    t.valid = true;
    t.colorOn = colorOn;
    t.sizeOn = sizeOn;
    t.colorKeys = colorOverLifetime_.gradient.colorKeys();
    t.alphaKeys = colorOverLifetime_.gradient.alphaKeys();
    t.sizeKeys = sizeOverLifetime_.size.keys();
    // Inclusive, giving 65 samples for 64 intervals, so both birth and death have an exact entry.
    for (int i = 0; i <= kLifetimeSteps; ++i) {
        const float life = static_cast<float>(i) / kLifetimeSteps;
        t.color[static_cast<size_t>(i)] = colorOn ? colorOverLifetime_.gradient.Evaluate(life) : Color::White();
        t.size[static_cast<size_t>(i)] = sizeOn ? sizeOverLifetime_.size.Evaluate(life) : 1.0f;
    }
}

float ParticleSystem::SizeFactor(float life) const {
    if (!tables_.sizeOn) return 1.0f;
    const float x = std::clamp(life, 0.0f, 1.0f) * kLifetimeSteps;
    // Held to the last interval so that i + 1 stays in the table: life 1 gives x = 64, i = 63, f =
    // 1 and reads the final entry. Life 0.3 gives x = 19.2, a fifth of the way from entry 19 to
    // 20.
    const int i = std::min(static_cast<int>(x), kLifetimeSteps - 1);
    const float f = x - static_cast<float>(i);
    return tables_.size[static_cast<size_t>(i)] + (tables_.size[static_cast<size_t>(i) + 1] - tables_.size[static_cast<size_t>(i)]) * f;
}

void ParticleSystem::RefreshBillboards() {
    const bool world = main_.simulationSpace == ParticleSimulationSpace::World;
    worldSpace = world;
    blend = renderer_.additive ? Blend::Additive : Blend::Alpha;
    texture = renderer_.texture;
    // One billboard per live particle at the same index, so drawing data follows birth order.
    ParticleBatch::particles.resize(particles_.size());
    const bool colorOn = tables_.colorOn;
    for (size_t i = 0; i < particles_.size(); ++i) {
        const Particle& p = particles_[i];
        const float life = p.age / p.lifetime;
        Billboard& out = ParticleBatch::particles[i];
        out.position = p.position;
        out.size = p.size;
        out.rotation = glm::radians(p.rotation);
        Color c = p.startColor;
        // Blends neighbouring table entries as SizeFactor does, then multiplies the start colour
        // by the result, alpha included.
        if (colorOn) {
            const float x = std::clamp(life, 0.0f, 1.0f) * kLifetimeSteps;
            const int k = std::min(static_cast<int>(x), kLifetimeSteps - 1);
            const float f = x - static_cast<float>(k);
            const Color& a = tables_.color[static_cast<size_t>(k)];
            const Color& b = tables_.color[static_cast<size_t>(k) + 1];
            c = {c.r * (a.r + (b.r - a.r) * f), c.g * (a.g + (b.g - a.g) * f), c.b * (a.b + (b.b - a.b) * f),
                 c.a * (a.a + (b.a - a.a) * f)};
        }
        out.color = c;
    }
}

}  // namespace np
