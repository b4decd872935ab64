#pragma once

#include <glm/glm.hpp>

#include "platform/scene/ref.h"
#include "platform/tween/tweener.h"
#include "tools/nail_polish.h"

namespace np {
class Slider;
}

// The nail-art brush: the polish brush with four differences. It must be loaded before it
// paints (held on a nail for a moment, its bar filling on screen; every new stroke loads
// again); the customer judges whether the colour it paints is the current stencil's; after
// every confirmed stencil it returns to a resting point above the hands, which climbs with the
// stencil stack; and it shows its colour on its first material.
//
// Its paint lands where its tip touches: on the nail for the base coat, on the sticker of the
// stencil over it afterwards (each stencil, and the brush with it, sits higher than the last).
class NailArtBrush : public NailPolish {
public:
    static constexpr float kLoadingRate = 1.6f;  // loading gained per second of contact
    // The resting point over the hands; its height adds the brush's working offset.
    static constexpr glm::vec3 kRestingPoint{1.32f, 9.95f, -8.95f};
    static constexpr float kReturnSeconds = 0.5f;

    float brushLoadingTime = 1.0f;
    float brushCurrentLoadingTime = 0.0f;
    np::Ref<np::Slider> brushLoadingSlider;  // found on the HUD by name when none is set
    np::TweenId _tweenId = np::kNoTween;
    // The point the paint is laid at (it follows the touch of the tip); none: the tip.
    np::Ref<np::GameObject> PaintContact;

    const np::Texture* NailPolishColor() const { return nailPolishColor; }
    bool loaded() const { return brushCurrentLoadingTime >= brushLoadingTime; }

    // On OnStencilCompleted: back to the resting point (the stencil number is not used).
    void GotoDefaultPosition(int stencilNumber);
    // Where GotoDefaultPosition sends it now.
    glm::vec3 RestingPoint() const;

protected:
    void Start() override;
    void OnDisable() override;

    int ColorMaterialIndex() const override { return 0; }
    float DownwardsThreshold() const override { return 0.03f; }
    Enums::ActivityIdentifier ToolIdentifier() const override { return Enums::ActivityIdentifier::NailBrush; }
    bool ReadyToPaint(float deltaTime) override;
    bool PaintsTheWantedColour() const override;
    void TouchedAt(const np::RaycastHit& hit) override;
    void Released() override;
    void LogNewPaint(const np::Texture*) const override {}

private:
    void ShowLoading(bool show);

    bool listensToStencils_ = false;
};
