#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "game_core/records/nail_decoration_data.h"

namespace GameLoop {

// The pool one decoration is drawn from, and where decorations appear before they fly to the
// nail. The decorations are owned elsewhere.
struct NailDecorationDatabase {
    std::vector<NailDecorationData*> nailDecorations;
    glm::vec3 spawnPos{0.0f};
};

}  // namespace GameLoop
