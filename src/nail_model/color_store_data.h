#pragma once

#include <memory>
#include <vector>

#include "game_core/content/color_content_entry.h"
#include "nail_model/color_ref_data.h"
#include "nail_model/nail_colors_data.h"

namespace NailArt {

// The authored colour catalogue: every polish colour in authored order, their looks, and the
// two persisted flags that steer which colour a customer asks for. Entries live behind
// unique_ptrs because events and requests hand them around by address for the whole run.
class ColorStoreData {
public:
    std::shared_ptr<ColorRefData> colorRef;
    std::vector<std::unique_ptr<NailColorsData>> nailColorOptions;

    // Uniform draws; none (and an error in the log) when the catalogue is empty or holds no
    // entry of the wanted kind.
    NailColorsData* GetRandomColor() const;
    NailColorsData* GetRandomUnlockedColor() const;
    NailColorsData* GetRandomLockedColor() const;
    // The first entry with that id, or none.
    NailColorsData* GetSpecificColor(Enums::ColorID id) const;
    bool CheckIfHasLockedColor() const;

    // LoadDataIfNeeded on every entry (the palette does this before it builds its buttons).
    void LoadDataOfEveryColor();

    // 1 when the last requested colour was drawn from the unlocked ones.
    // Persisted under "used_unlocked_nail_polish_color", default 0.
    int usedUnlockedNailPolishColor() const;
    void SetUsedUnlockedNailPolishColor(int value);
    // 1 once the first polish level has used the fixed first colour.
    // Persisted under "first_nail_polish_level", default 0.
    int firstNailPolishLevel() const;
    void SetFirstNailPolishLevel(int value);

    // Entries (tone, picture, factory unlock state) and their looks from the content
    // database's plain colour entries; see ColorRefData::FromContent for `textures`.
    static std::unique_ptr<ColorStoreData> FromContent(const std::vector<GameLoop::ColorContentEntry>& entries,
                                                       const np::TextureLibrary* textures);
};

}  // namespace NailArt
