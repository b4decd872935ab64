#pragma once

#include "platform/scene/component.h"

namespace np {

// Marks a mesh as able to take paint from the texture-painting tools. Paint lands only while
// the component is enabled; switching it off (as the nail set does once a base coat is
// confirmed) keeps what is painted and stops further strokes.
class PaintReceiver : public Component {
public:
    PaintReceiver() = default;

    // True when strokes should land now: enabled and on an active object.
    bool acceptsPaint() const { return isActiveAndEnabled(); }
};

}  // namespace np
