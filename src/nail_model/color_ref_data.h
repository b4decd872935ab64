#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game_core/content/color_content_entry.h"
#include "game_core/vocabulary/color_id.h"
#include "platform/render/texture.h"

namespace NailArt {

// What a colour looks like in use: the texture the polish and brush paint onto the nail and
// the picture on its colour button.
struct ColorReferencesHandler {
    Enums::ColorID colorId = Enums::ColorID::None;
    std::shared_ptr<np::Texture> nailPolishTexture;
    std::string nailPaintThumbnail;  // picture asset name
};

class ColorRefData {
public:
    std::vector<ColorReferencesHandler> colorReferencesHandler;

    // Of the first handler with that id; none for an id without a handler.
    std::shared_ptr<np::Texture> GetNailPaintFromId(Enums::ColorID id) const;
    std::optional<std::string> GetNailPaintSpriteFromId(Enums::ColorID id) const;

    // Handlers from the content database's plain colour entries, in their order. Paint
    // textures are looked up by name in `textures`; without a library the handlers carry no
    // texture, and a name the library lacks is an error naming the colour.
    static std::unique_ptr<ColorRefData> FromContent(const std::vector<GameLoop::ColorContentEntry>& entries,
                                                     const np::TextureLibrary* textures);

private:
    const ColorReferencesHandler* Find(Enums::ColorID id) const;
};

}  // namespace NailArt
