#pragma once

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/ref.h"

namespace Prefabs::NailSet {

// Shows the part of a nail model that the current treatment needs. Animation and interface
// events call the operations by name: "NailRemoveStarted", "NailPolishStarted".
class RealNailTaskHandler : public np::Component {
public:
    RealNailTaskHandler();

    np::Ref<np::GameObject> nailRemoverPart;
    np::Ref<np::GameObject> nailPolishPart;

    // The old polish appears for the remover.
    void NailRemoveStarted();
    // The fresh polish replaces the old one.
    void NailPolishStarted();
};

}  // namespace Prefabs::NailSet
