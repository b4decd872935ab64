#pragma once

#include <string>

#include "platform/scene/object_template.h"

namespace GameLoop {

// One authored shape of the shape catalogue, as plain data: the shape record (identifier,
// unlock state, picture) and its reference to the nail set template of that shape.
struct ShapeContentEntry {
    std::string Identifier;  // e.g. "Stiletto"; also the shape's preference key
    bool isUnlocked = false;  // factory default; the store holds the player's state
    std::string thumbnail;   // picture asset name
    std::string nailSetTemplate;                      // template name of the nail set
    const np::ObjectTemplate* nail3DPrefab = nullptr;  // that template, resolved at load
};

}  // namespace GameLoop
