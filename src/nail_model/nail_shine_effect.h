#pragma once

#include <glm/glm.hpp>

namespace np {
class GameObject;
class ParticleSystem;
}  // namespace np

namespace Prefabs::NailSet {

// The sparkle over a finished layer: a looping effect whose emission stays off until the
// layer's coverage measure completes and switches it on. Added to the layer object itself and
// spread over the box (layer space) that holds the layer's nails.
np::ParticleSystem& AddNailShineEffect(np::GameObject& layer, const glm::vec3& nailsMin, const glm::vec3& nailsMax);

}  // namespace Prefabs::NailSet
