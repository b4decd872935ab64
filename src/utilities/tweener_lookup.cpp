/*
 * Gives the tween components one shared lookup and error message, leaving them only a null check;
 * StopTween, for which a missing Tweener is normal, calls Tweener::Find directly.
 */
#include "utilities/tweener_lookup.h"

#include <string>

#include "platform/log/log.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

namespace Utility {

np::Tweener* TweenerFor(const np::Component& component, const char* who) {
    np::Tweener* tweener = np::Tweener::Find(component.gameObject().engine());
    if (!tweener) {
        np::Log::Error(std::string(who) + " on \"" + component.name() +
                       "\": no Tweener exists for this engine, so nothing is animated");
    }
    return tweener;
}

}  // namespace Utility
