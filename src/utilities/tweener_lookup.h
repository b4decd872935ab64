#pragma once

#include "platform/tween/tweener.h"

namespace np {
class Component;
}

namespace Utility {

// The Tweener of the component's engine. When there is none, `who` (the component's kind)
// and the object's name go to the error log and the answer is null.
np::Tweener* TweenerFor(const np::Component& component, const char* who);

}  // namespace Utility
