#pragma once

#include <memory>

#include "platform/math/color.h"
#include "platform/render/material.h"
#include "platform/scene/component.h"

namespace Utility {

// Makes one material of its object's renderer blink: the colour goes back and forth between
// the material's own colour and `blinkindColor`, once there and back every two `blinkTime`.
// Used to draw the eye to a part of the scene (the next tool to pick up).
//
// When the object is created it finds, among its renderer's materials, the first whose name
// contains the name of `material`, and gives the renderer a private copy of it
// (`copiedMaterial`), so the blinking shows on this object only.
class MaterialColorBlinker : public np::Component {
public:
    MaterialColorBlinker();

    bool allowBlinking = false;
    bool isBlinking = false;
    np::Color blinkindColor = np::Color::Black();
    float blinkTime = 1.0f;                  // seconds from one colour to the other
    std::shared_ptr<np::Material> material;  // the material to look for, by name

    // Found when the object is created.
    std::shared_ptr<np::Material> copiedMaterial;
    np::Color originalColor;
    float timer = 0.0f;
    float blinkSpeed = 1.0f;

    void StartBlinking();
    // Stops and puts the original colour back.
    void StopBlinking();
    // Only while blinking is allowed: blinks towards `color` from now on, shown at once.
    void SetBlinkingColor(const np::Color& color);

protected:
    void Awake() override;
    void Update() override;

private:
    void Show(const np::Color& color);
};

}  // namespace Utility
