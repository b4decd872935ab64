/*
 * Emits bursts from shared emitters on request and celebrates when the UI manager reports a
 * finished activity or a hidden decoration UI. Both events lead to CelebrateLater, which stops the
 * filing dust at once and schedules the confetti by operation name. The subscriptions last only
 * while the component is enabled.
 */
#include "interaction/single_particle_spawning_system.h"

#include "platform/particles/particle_system.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "game_core/hubs/ui_manager.h"

namespace Interaction {

void SingleParticleSpawningSystem::Awake() {
    // Invoke finds the operation by this string, so it must match the one used in CelebrateLater.
    RegisterOperation("PlayConfettiParticles", [this] { PlayConfettiParticles(); });
}

void SingleParticleSpawningSystem::OnEnable() {
    UI::UiManager* ui = UI::UiManager::Instance();
    ui->OnActivityCompleted.Add(this, &SingleParticleSpawningSystem::OnActivityCompletion);
    ui->OnDecorationUIHide.Add(this, &SingleParticleSpawningSystem::OnDecorationUiOff);
}

void SingleParticleSpawningSystem::OnDisable() {
    // The UI manager may already be gone during teardown, in which case there is nothing left to
    // unsubscribe from.
    if (UI::UiManager* ui = UI::UiManager::InstanceIfAny()) {
        ui->OnActivityCompleted.Remove(this, &SingleParticleSpawningSystem::OnActivityCompletion);
        ui->OnDecorationUIHide.Remove(this, &SingleParticleSpawningSystem::OnDecorationUiOff);
    }
}

void SingleParticleSpawningSystem::SpawnParticle(np::ParticleSystem* particleSystemToUse, glm::vec3 position,
                                                 glm::vec3 directionToEject, int numberOfParticles) {
    // An emitter that was never set or has been destroyed arrives as null, and the request is
    // dropped.
    if (!particleSystemToUse) return;
    np::Transform& emitter = particleSystemToUse->transform();
    emitter.SetPosition(position);
    emitter.SetRotation(np::LookRotation(directionToEject, glm::vec3(0.0f, 1.0f, 0.0f)));
    particleSystemToUse->Emit(numberOfParticles);
}

void SingleParticleSpawningSystem::PlayConfettiParticles() {
    np::ParticleSystem* blast = confettiBlast.get();
    if (!blast) return;
    for (np::ParticleSystem* part : blast->gameObject().GetComponentsInChildren<np::ParticleSystem>()) {
        // A blast still falling from the last activity starts over.
        part->Stop();
        part->Play();
    }
}

void SingleParticleSpawningSystem::OnActivityCompletion(GameLoop::ToolData*) { CelebrateLater(); }

void SingleParticleSpawningSystem::OnDecorationUiOff() { CelebrateLater(); }

void SingleParticleSpawningSystem::CelebrateLater() {
    // With kConfettiDelay at 0.5, the blast starts half a second after the event, while the dust
    // below stops in the same call.
    Invoke("PlayConfettiParticles", kConfettiDelay);
    if (np::ParticleSystem* dust = filerDustParticleSystem.get()) dust->Stop();
}

}  // namespace Interaction
