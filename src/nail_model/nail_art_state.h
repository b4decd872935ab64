#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game_core/content/shape_content_entry.h"
#include "nail_model/nail_art_data.h"
#include "platform/scene/object_template.h"

namespace NailArt {

// A shape's picture and the nail set template that gives the nails that shape.
struct NailArtReference {
    std::string Identifier;
    std::string NailArtThumbnail;  // picture asset name
    const np::ObjectTemplate* nail3DPrefab = nullptr;
};

struct NailArtReferenceData {
    std::vector<NailArtReference> NailArtReferences;
};

// The authored shape catalogue: the references and the shape records, in authored order.
// Records live behind unique_ptrs because events and requests hand them around by address
// for the whole run.
struct NailArtState {
    NailArtReferenceData nailArtReferenceData;
    std::vector<std::unique_ptr<NailArtData>> NailArt;

    // The first reference with that identifier; none when there is no such reference.
    std::optional<std::string> GetNailArtSpriteFromIdentifier(const std::string& identifier) const;
    const np::ObjectTemplate* GetNailArtPrefabFromIdentifier(const std::string& identifier) const;

    // Records and references from the content database's plain shape entries, in their order.
    static std::unique_ptr<NailArtState> FromContent(const std::vector<GameLoop::ShapeContentEntry>& entries);
};

}  // namespace NailArt
