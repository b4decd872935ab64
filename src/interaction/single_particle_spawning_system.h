#pragma once

#include <glm/glm.hpp>

#include "game_core/singletons/singleton.h"
#include "platform/scene/ref.h"

namespace np {
class ParticleSystem;
}
namespace GameLoop {
struct ToolData;
}

namespace Interaction {

// The shared particle service: the tools ask it for filing dust, polish drops and the red drops
// of a pushed-too-hard cuticle, and it blows confetti after every finished activity.
class SingleParticleSpawningSystem : public GameLoop::Singleton<SingleParticleSpawningSystem> {
public:
    static constexpr float kConfettiDelay = 0.5f;  // seconds after the activity ends

    np::Ref<np::ParticleSystem> filerDustParticleSystem;
    np::Ref<np::ParticleSystem> NailPolishDrops;
    np::Ref<np::ParticleSystem> EdgeBleedingEffect;
    // Plays together with the emitters under it (one per confetti colour).
    np::Ref<np::ParticleSystem> confettiBlast;

    // Moves the emitter to the position, turns it to eject along the direction (world up as up)
    // and emits that many particles at once.
    void SpawnParticle(np::ParticleSystem* particleSystemToUse, glm::vec3 position, glm::vec3 directionToEject,
                       int numberOfParticles);
    void PlayConfettiParticles();

    void OnActivityCompletion(GameLoop::ToolData* tool);
    void OnDecorationUiOff();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // Confetti shortly after, and the filing dust stops at once.
    void CelebrateLater();
};

}  // namespace Interaction
