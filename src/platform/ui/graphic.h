#pragma once

#include <glm/glm.hpp>

#include "platform/math/color.h"
#include "platform/scene/component.h"
#include "platform/ui/ui_mesh.h"
#include "platform/ui/ui_rect.h"

namespace np {

class RectTransform;

// What an element needs to know to build its quads.
struct GraphicContext {
    UiRect rect;               // the element's local rectangle
    float pixelsPerUnit = 1.0f;  // screen pixels per canvas unit (for sharp text)
};

// Base of everything drawn by the interface layer (images, texts). One per object.
//
// The drawn colour is `color` times the tint, times the alphas of the opacity groups above.
// The tint belongs to the element's state (button press tints and cross-fades use it), so
// game code that sets `color` and a button that tints the same image do not fight.
class Graphic : public Component {
public:
    Color color = Color::White();
    // Whether the element takes touches (and so counts as "the pointer is over the interface").
    bool raycastTarget = true;

    RectTransform& rectTransform() const;

    float alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }

    const Color& tint() const { return tint_; }
    void SetTint(const Color& tint);
    // Blends the tint to `target` over `duration` seconds of game time (or real time).
    void CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale = false);
    // Blends only the tint's alpha.
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale = false);
    bool isFading() const { return fading_; }

    // The colour as drawn before group alphas: colour times tint.
    Color DrawColor() const;

    // Appends this element's quads in local space.
    virtual void Populate(UiMesh& out, const GraphicContext& context) = 0;
    // Whether a local point inside the rectangle takes the touch. The whole rectangle does
    // unless an element says otherwise.
    virtual bool HitTest(glm::vec2 /*local*/, const UiRect& /*rect*/) const { return true; }

protected:
    void Awake() override;
    // Advances a cross-fade; subclasses that override Update call this first.
    void Update() override;

private:
    Color tint_ = Color::White();
    Color fadeFrom_ = Color::White();
    Color fadeTo_ = Color::White();
    float fadeDuration_ = 0.0f;
    float fadeElapsed_ = 0.0f;
    bool fadeUnscaled_ = false;
    bool fading_ = false;
};

}  // namespace np
