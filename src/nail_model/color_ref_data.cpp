/*
 * Builds the list of colour looks from content entries and answers lookups by colour id. Both
 * getters go through Find, a linear search in which the first of several handlers with the same id
 * wins.
 */
#include "nail_model/color_ref_data.h"

#include "platform/log/log.h"

namespace NailArt {

// The result points into the vector, so it holds only until the vector is next changed.
const ColorReferencesHandler* ColorRefData::Find(Enums::ColorID id) const {
    for (const ColorReferencesHandler& handler : colorReferencesHandler) {
        if (handler.colorId == id) return &handler;
    }
    return nullptr;
}

std::shared_ptr<np::Texture> ColorRefData::GetNailPaintFromId(Enums::ColorID id) const {
    const ColorReferencesHandler* handler = Find(id);
    // Null can mean either no handler for the id or a handler without a texture.
    return handler ? handler->nailPolishTexture : nullptr;
}

std::optional<std::string> ColorRefData::GetNailPaintSpriteFromId(Enums::ColorID id) const {
    const ColorReferencesHandler* handler = Find(id);
    if (!handler) return std::nullopt;
    // An empty optional means no handler; a handler with a blank picture name still returns that
    // blank string.
    return handler->nailPaintThumbnail;
}

std::unique_ptr<ColorRefData> ColorRefData::FromContent(const std::vector<GameLoop::ColorContentEntry>& entries,
                                                        const np::TextureLibrary* textures) {
    auto data = std::make_unique<ColorRefData>();
    for (const GameLoop::ColorContentEntry& entry : entries) {
        ColorReferencesHandler handler;
        handler.colorId = entry.colorId;
        handler.nailPaintThumbnail = entry.nailPaintThumbnail;
        if (textures && !entry.nailPolishTexture.empty()) {
            handler.nailPolishTexture = textures->Find(entry.nailPolishTexture);
            if (!handler.nailPolishTexture) {
                np::Log::Error("Colour " + Enums::EnumName(entry.colorId) + ": paint texture \"" +
                               entry.nailPolishTexture + "\" is not in the texture library; the colour goes without one");
            }
        }
        // A handler is added even when its texture was not found, so its thumbnail stays
        // available.
        data->colorReferencesHandler.push_back(std::move(handler));
    }
    return data;
}

}  // namespace NailArt
