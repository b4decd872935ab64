#pragma once

#include <glm/glm.hpp>

#include "platform/particles/particle_modules.h"
#include "platform/random/random.h"

namespace np {

// Picks where a new particle starts and which way it flies (unit length), in the emitter's own
// space, shape offset and rotation included. Draws from `random` in a fixed order per shape, so
// a seed always gives the same particles.
void SampleEmissionShape(const ParticleShapeModule& shape, Random& random, glm::vec3& position, glm::vec3& direction);

}  // namespace np
