#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "platform/scene/object_template.h"

namespace GameLoop {

// One decoration that can be put on a nail after a polish level.
struct NailDecorationData {
    std::string ID;             // reported to analytics
    std::string previewSprite;  // picture asset name shown on the offer
    const np::ObjectTemplate* decorPrefab = nullptr;
    glm::vec3 nailPos{0.0f};  // world position where it lands on the nail
};

}  // namespace GameLoop
