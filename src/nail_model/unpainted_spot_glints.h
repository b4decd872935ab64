#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace np {
class GameObject;
class ParticleSystem;
}  // namespace np

namespace Prefabs::NailSet {

class PaintCompletionCalculator;

// Shows a player who has stopped getting anywhere where to go: once a painting treatment has
// made no progress for a few seconds, the spots of its layer still to be painted (or wiped)
// glint, a few small sparkles at a time, until the coverage moves again. Sits on the layer
// object beside its coverage measure; the sparkles belong to an effect object of its own at the
// scene's root (the layer's children are its nails), which goes with it.
class UnpaintedSpotGlints : public np::Component {
public:
    static constexpr float kQuietBeforeGlints = 3.0f;  // seconds without progress
    static constexpr float kBurstInterval = 0.2f;
    static constexpr int kGlintsPerBurst = 5;

    // A place of the counted surface, in the layer's space, and its texel in the paint texture.
    struct Spot {
        glm::vec3 position{0.0f};
        std::uint32_t texel = 0;  // y * width + x
    };

    np::Ref<PaintCompletionCalculator> measure;
    void SetSpots(std::vector<Spot> spots) { spots_ = std::move(spots); }
    const std::vector<Spot>& spots() const { return spots_; }

    bool glinting() const { return glinting_; }
    // The sparkles, made when first needed.
    np::ParticleSystem* effect() const;

protected:
    void Update() override;
    void OnDestroy() override;

private:
    bool Running() const;
    bool StillToDo(const Spot& spot) const;
    void Burst();
    np::ParticleSystem& Effect();

    std::vector<Spot> spots_;
    np::Ref<np::GameObject> effectObject_;
    int lastCount_ = -1;
    float quietFor_ = 0.0f;
    float sinceBurst_ = 0.0f;
    bool glinting_ = false;
    std::uint32_t pick_ = 0x9e3779b9u;
};

}  // namespace Prefabs::NailSet
