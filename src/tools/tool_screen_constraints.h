#pragma once

#include "platform/scene/component.h"

// Keeps a dragged tool inside a rectangle of the table plane, after every other step of the
// frame has moved it. Once the level ends the tool is free to fly off screen; while the level
// controller flies it (not interactable) it is not held either.
class ToolScreenConstraints : public np::Component {
public:
    bool x = false;
    float clampXLeft = 0.0f;
    float clampXRight = 0.0f;
    bool z = false;
    float clampZDown = 0.0f;
    float clampZUp = 0.0f;
    bool shouldStop = false;

    // Handler of the level's finish.
    void StopTheConstraints() { shouldStop = true; }
    // The clamp itself (what LateUpdate runs).
    void ApplyConstraints();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override { ApplyConstraints(); }
};
