#pragma once

#include "platform/scene/component.h"

namespace Utility {

// Turns its object to face the main camera once, when it starts (a sign or a card that is
// only ever seen from where the camera stands when it appears).
class LookAtCamera : public np::Component {
protected:
    void Start() override;
};

}  // namespace Utility
