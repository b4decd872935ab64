#pragma once

#include <glm/glm.hpp>

#include "platform/scene/component.h"

// A per-tool offset that the level controller adds to the tool's working position.
class OffsetTool : public np::Component {
public:
    glm::vec3 offsetValue{0.0f};
};
