#include "nail_model/nail_shine_effect.h"

#include "platform/particles/particle_system.h"
#include "platform/scene/game_object.h"

namespace Prefabs::NailSet {

np::ParticleSystem& AddNailShineEffect(np::GameObject& layer, const glm::vec3& nailsMin, const glm::vec3& nailsMax) {
    // On the layer object itself: it shows and hides with the layer, and the layer's children
    // stay its nails.
    auto* effect = layer.AddComponent<np::ParticleSystem>();
    // A seed of its own: building a nail set draws nothing from the game's generator, so a
    // seeded run still picks the same looks and customers.
    effect->SetRandomSeed(0x5ea1u);

    np::ParticleMainModule& main = effect->main();
    main.duration = 1.0f;
    main.looping = true;
    main.playOnAwake = true;
    main.startLifetime = {0.45f, 0.9f};
    main.startSpeed = {0.15f, 0.45f};
    main.startSize = {0.05f, 0.14f};
    main.startRotation = {0.0f, 360.0f};
    main.startColor = {1.0f, 0.97f, 0.86f, 1.0f};
    main.simulationSpace = np::ParticleSimulationSpace::Local;  // the glints stay on the hands
    main.maxParticles = 120;

    // Off until the layer is done; the measure switches it on.
    effect->emission().enabled = false;
    effect->emission().rateOverTime = 45.0f;

    // A flat box over the nails, turned so that the glints rise from it.
    np::ParticleShapeModule& shape = effect->shape();
    shape.type = np::ParticleShapeType::Box;
    const glm::vec3 size = nailsMax - nailsMin;
    shape.boxSize = {size.x + 0.4f, size.z + 0.4f, 0.05f};
    shape.rotation = {-90.0f, 0.0f, 0.0f};
    // Just above the nails, so the glints are not hidden inside them.
    shape.position = (nailsMin + nailsMax) * 0.5f + glm::vec3(0.0f, 0.08f, 0.0f);

    effect->colorOverLifetime().enabled = true;
    effect->colorOverLifetime().gradient = np::ColorGradient::FadeOut(np::Color::White());
    effect->renderer().additive = true;
    return *effect;
}

}  // namespace Prefabs::NailSet
