#pragma once

#include "platform/scene/component.h"

namespace np {

// Opacity and touch settings for a whole subtree of interface elements. Alphas multiply down
// the tree; a group that does not block touches lets them through to whatever lies beneath
// (3D world included), and a group that is not interactable switches off the buttons and
// sliders inside it without changing how they look beyond their disabled tint.
// `ignoreParentGroups` starts afresh from this group.
class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

// What the groups above an element (and on it) add up to.
struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;

    // This state with one more group applied below it (disabled groups change nothing).
    GroupState With(const CanvasGroup& group) const;
    // The combined state of every group from the object up to the top of its hierarchy.
    static GroupState Of(const GameObject& object);
};

}  // namespace np
