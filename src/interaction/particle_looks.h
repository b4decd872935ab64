#pragma once

namespace Interaction {

class SingleParticleSpawningSystem;

// Builds the shared emitters as children of the spawner's object and hands them to it:
// pale filing dust, glossy polish drops (the brushes recolour them), small red drops for the
// cuticle, and a colourful confetti blast that plays where the spawner stands.
void BuildParticleEmitters(SingleParticleSpawningSystem& spawner);

}  // namespace Interaction
