#pragma once

#include "game_core/vocabulary/color_id.h"
#include "platform/math/color.h"
#include "platform/scene/component.h"

namespace np {
class Texture;
}

// What the polish bottle and the nail-art brush share: the colour they paint with.
class PaintToolColor : public np::Component {
public:
    virtual void InitializeNailColor(const np::Texture* paintTexture, np::Color color) {
        currentPaintTexture = paintTexture;
        currentColor = color;
    }

    const np::Texture* currentPaintTexture = nullptr;
    np::Color currentColor = np::Color::White();
    // The catalogue colour being painted (None until one is known): what the customer judges.
    Enums::ColorID paintingColorId = Enums::ColorID::None;
};
