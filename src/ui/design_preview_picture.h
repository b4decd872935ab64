#pragma once

#include <memory>

namespace np {
struct Sprite;
}
namespace GameLoop {
struct StencilDesignDataPerLevel;
}
namespace NailArt {
class ColorStoreData;
}

namespace UI::HudPictures {

// A nail-art design's picture, named by its `previewSprite`: a nail in the base colour with
// each stencil's pattern laid over it in its colour, in order, so the order reads as the
// finished nail. Greyscale is the "not yet" look. Painted once per design and look.
std::shared_ptr<const np::Sprite> DesignPreview(const GameLoop::StencilDesignDataPerLevel& design,
                                                const NailArt::ColorStoreData* colours, bool greyscale);

}  // namespace UI::HudPictures
