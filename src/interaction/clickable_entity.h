#pragma once

#include "interaction/interactor_interfaces.h"
#include "platform/events/event.h"
#include "platform/scene/component.h"

namespace Interaction {

// A world object that the clicker can click; whoever cares subscribes to OnClicked.
class ClickableEntity : public np::Component, public IClickable {
public:
    np::Event<> OnClicked;

    void Clicked() override { OnClicked.Raise(); }
};

}  // namespace Interaction
