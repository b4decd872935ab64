#pragma once

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/ref.h"

namespace Prefabs::NailSet {

// Hides the lengthened nail once its extra length is gone. Authored events call
// "RemoveExtendedNail" by name.
class ExtendedNailTaskHandler : public np::Component {
public:
    ExtendedNailTaskHandler();

    np::Ref<np::GameObject> extendedNailGraphics;

    void RemoveExtendedNail();
};

}  // namespace Prefabs::NailSet
