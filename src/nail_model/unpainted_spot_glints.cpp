#include "nail_model/unpainted_spot_glints.h"

#include "nail_model/paint_completion_calculator.h"
#include "platform/engine.h"
#include "platform/paint/channel_counter.h"
#include "platform/paint/paint_texture.h"
#include "platform/particles/particle_system.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "services/progress_tracker.h"

namespace Prefabs::NailSet {

namespace {
// Just over the surface, so a glint is not hidden inside the nail.
constexpr float kLift = 0.04f;
}  // namespace

np::ParticleSystem* UnpaintedSpotGlints::effect() const {
    np::GameObject* object = effectObject_.get();
    return object ? object->GetComponent<np::ParticleSystem>() : nullptr;
}

np::ParticleSystem& UnpaintedSpotGlints::Effect() {
    if (np::ParticleSystem* made = effect()) return *made;
    np::GameObject& object = engine().CreateObject(gameObject().name() + ".UnpaintedGlints", &gameObject().scene());
    effectObject_ = np::Ref<np::GameObject>(&object);
    auto* glints = object.AddComponent<np::ParticleSystem>();
    glints->SetRandomSeed(0x61a7u);  // its own draws: a seeded run stays the same
    np::ParticleMainModule& main = glints->main();
    main.looping = false;
    main.playOnAwake = false;
    // Big enough to catch the eye on a nail some 40 pixels wide in the hands view.
    main.startLifetime = {0.45f, 0.75f};
    main.startSpeed = {0.0f, 0.06f};
    main.startSize = {0.16f, 0.26f};
    main.startRotation = {0.0f, 360.0f};
    main.startColor = {1.0f, 0.98f, 0.9f, 1.0f};
    main.simulationSpace = np::ParticleSimulationSpace::World;
    main.maxParticles = 64;
    glints->emission().enabled = false;
    glints->emission().rateOverTime = 0.0f;
    glints->shape().type = np::ParticleShapeType::Sphere;
    glints->shape().radius = 0.02f;
    glints->colorOverLifetime().enabled = true;
    glints->colorOverLifetime().gradient = np::ColorGradient::FadeOut(np::Color::White());
    glints->renderer().additive = true;
    glints->Play();
    return *glints;
}

bool UnpaintedSpotGlints::Running() const {
    const PaintCompletionCalculator* m = measure.get();
    if (!m || !m->shouldStart || m->shouldRemoveLayers || !m->paintCounter || !gameObject().activeInHierarchy())
        return false;
    // Only while the level is played (the measure reports progress only then too).
    return m->shouldIgnoreProgressTracker || (m->progressTracker && m->progressTracker->isTrackingProgress);
}

bool UnpaintedSpotGlints::StillToDo(const Spot& spot) const {
    const np::ChannelCounter& counter = *measure->paintCounter;
    const auto& texture = counter.texture();
    if (!texture) return false;
    const std::vector<std::uint8_t>& pixels = texture->texture()->pixels();
    const std::size_t at = static_cast<std::size_t>(spot.texel) * 4 + static_cast<std::size_t>(counter.rule().channel);
    if (at >= pixels.size()) return false;
    const float value = static_cast<float>(pixels[at]) / 255.0f;
    // Done is what the measure counts: above the threshold for paint, below it for a wipe.
    const bool done = counter.rule().comparison == np::TexelCountRule::Comparison::Above
                          ? value > counter.rule().threshold
                          : value < counter.rule().threshold;
    return !done;
}

void UnpaintedSpotGlints::Update() {
    if (!Running()) {
        glinting_ = false;
        quietFor_ = 0.0f;
        lastCount_ = -1;
        return;
    }
    const float dt = static_cast<float>(engine().time().deltaTime);
    const int count = measure->paintCounter->count();
    if (count != lastCount_) {
        lastCount_ = count;
        quietFor_ = 0.0f;
        glinting_ = false;
        return;
    }
    quietFor_ += dt;
    if (quietFor_ < kQuietBeforeGlints) return;
    if (!glinting_) {
        glinting_ = true;
        sinceBurst_ = kBurstInterval;  // the first sparkles at once
    }
    sinceBurst_ += dt;
    if (sinceBurst_ < kBurstInterval) return;
    sinceBurst_ = 0.0f;
    Burst();
}

void UnpaintedSpotGlints::Burst() {
    if (spots_.empty()) return;
    np::ParticleSystem& glints = Effect();
    const glm::mat4 toWorld = transform().localToWorldMatrix();
    // A few spots still to do, picked afresh each burst so the sparkles wander over them.
    int shown = 0;
    for (int tries = 0; tries < kGlintsPerBurst * 8 && shown < kGlintsPerBurst; ++tries) {
        pick_ = pick_ * 1664525u + 1013904223u;
        const Spot& spot = spots_[(pick_ >> 8) % spots_.size()];
        if (!StillToDo(spot)) continue;
        glints.shape().position = glm::vec3(toWorld * glm::vec4(spot.position, 1.0f)) + glm::vec3(0.0f, kLift, 0.0f);
        glints.Emit(1);
        ++shown;
    }
}

void UnpaintedSpotGlints::OnDestroy() {
    if (np::GameObject* object = effectObject_.get()) engine().Destroy(object);
}

}  // namespace Prefabs::NailSet
