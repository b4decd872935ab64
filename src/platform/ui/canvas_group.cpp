/*
 * Folds the settings of the groups on an object and its ancestors into one state, starting from
 * fully opaque and interactive.
 */
#include "platform/ui/canvas_group.h"

#include <algorithm>
#include <vector>

#include "platform/scene/game_object.h"

namespace np {

GroupState GroupState::With(const CanvasGroup& group) const {
    if (!group.enabled()) return *this;
    const float a = std::clamp(group.alpha, 0.0f, 1.0f);
    // Drops what came from above: under a parent at 0.5, a group at 0.8 gives 0.8 here instead of
    // the multiplied 0.4.
    if (group.ignoreParentGroups) return {a, group.interactable, group.blocksRaycasts};
    return {alpha * a, interactable && group.interactable, blocksRaycasts && group.blocksRaycasts};
}

GroupState GroupState::Of(const GameObject& object) {
    // Groups apply from the top down, so collect the chain first.
    std::vector<const CanvasGroup*> chain;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        for (const CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>()) chain.push_back(g);
    }
    GroupState state;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) state = state.With(**it);
    return state;
}

}  // namespace np
