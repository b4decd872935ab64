#pragma once

#include <string>

#include "platform/scene/object_template.h"

namespace GameLoop {

// One nail shape of the level generator's catalogue.
struct NailShapeData {
    std::string assetName;
    std::string nailName;                // copy of the asset name; the key for the shape's pictures
    std::string displayName;             // title in the order preview
    std::string previewSpritePainted;    // picture asset name: shape with polish
    std::string previewSpriteUnpainted;  // picture asset name: shape without polish
    const np::ObjectTemplate* nailPrefab = nullptr;  // the nail set of this shape

    // Authoring aid: the lookup key follows the asset name.
    void UpdateNameFromAssetName() { nailName = assetName; }
};

}  // namespace GameLoop
