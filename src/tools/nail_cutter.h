#pragma once

#include "platform/scene/component.h"

// The nail clipper. Nothing moves while it is not interactable; the level controller makes
// it interactable once the clipper has flown into view.
class NailCutter : public np::Component {
public:
    bool IsInteractable = false;
};
