#pragma once

#include "platform/scene/component.h"

// The nail file. It works along the nail set's filing guide; no motion while not interactable.
class Filer : public np::Component {
public:
    bool isInteractable = false;
};
