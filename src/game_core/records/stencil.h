#pragma once

#include "game_core/vocabulary/color_id.h"
#include "platform/scene/object_template.h"

namespace GameLoop {

// One stencil layer of a nail-art design.
struct Stencil {
    const np::ObjectTemplate* stencilParent = nullptr;  // the sticker model to create
    bool isLocked = false;
    Enums::ColorID colorId = Enums::ColorID::None;  // the colour this layer is meant to be painted in
};

}  // namespace GameLoop
