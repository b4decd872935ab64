#pragma once

#include <glm/glm.hpp>

#include "game_core/vocabulary/color_id.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace np {
class Animator;
class GameObject;
class PaintTexture;
}  // namespace np

namespace NailArt {

// Flies a stencil onto the nails, presses it on, and later peels it off and flies it away.
// On arrival it hangs the stencil and its open area under the hands' NailSpawnPoint (so they
// follow the hands), plays "apply", lets its open area mask the nails' paint and its sticker
// catch the brush, and taps the haptic a second later. On confirmation it plays "remove", the
// open area takes no more paint from that moment, the sticker stops catching the brush
// (physics layer 15), and after the peel it flies to the spawn point and is destroyed.
class StencilMovementSystem : public np::Component {
public:
    static constexpr float kFlightSeconds = 1.0f;
    static constexpr float kVibrateDelay = 1.0f;
    static constexpr float kPeelSeconds = 2.0f;
    static constexpr float kFlyAwaySeconds = 1.0f;

    StencilMovementSystem();

    np::Ref<np::Animator> stencilAnimator;   // bools "apply" and "remove"
    np::Ref<np::GameObject> negativeStencil;  // the open area, which masks the paint
    np::Ref<np::GameObject> positiveSheet;    // the sticker, which the brush touches
    glm::vec3 firstStencilPosition{0.0f};     // where the first stencil of a design settles
    // The colour this stencil is to be painted in (set by the manager when it creates it).
    Enums::ColorID colorId = Enums::ColorID::None;

    void StartMovingTowardsNail(glm::vec3 target);
    void PeelOffAndGoAway(glm::vec3 target);
    void ApplyOnNail();
    void RemoveFromNail();
    void VibrateOnStencilApplied();

    bool settled() const { return settled_; }
    bool peeling() const { return peeling_; }

private:
    void Settle();
    void MaskTheNails();

    bool settled_ = false;
    bool peeling_ = false;
};

}  // namespace NailArt
