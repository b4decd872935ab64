/*
 * Builds the colour catalogue from content entries, answers lookups and random draws over it, and
 * keeps two integer flags in the preference store. A freshly built catalogue holds the authored
 * unlock states; LoadDataOfEveryColor has to run before draws and lock checks reflect what the
 * player has unlocked. Returned pointers belong to the catalogue and must not outlive it.
 */
#include "nail_model/color_store_data.h"

#include "game_core/vocabulary/pref_keys.h"
#include "nail_model/catalogue_support.h"

namespace NailArt {

namespace {
// Without a running engine this gives 0, the same as a flag that was never written.
int ReadFlag(const char* key) {
    np::PreferenceStore* store = detail::CatalogueStore("ColorStoreData");
    return store ? store->GetInt(key, 0) : 0;
}

void WriteFlag(const char* key, int value) {
    np::PreferenceStore* store = detail::CatalogueStore("ColorStoreData");
    if (!store) return;
    store->SetInt(key, value);
    // Saved right after each change, so the flag does not depend on a later save.
    store->Save();
}
}  // namespace

NailColorsData* ColorStoreData::GetRandomColor() const {
    return detail::DrawUniform(nailColorOptions, [](const NailColorsData&) { return true; }, "");
}

NailColorsData* ColorStoreData::GetRandomUnlockedColor() const {
    // The filter runs before the draw, so the odds are even among unlocked colours: with 2 of 5
    // unlocked, each has a chance of one in two.
    return detail::DrawUniform(
        nailColorOptions, [](const NailColorsData& color) { return color.IsUnlocked(); },
        "Cannot select a random unlocked colour: no colour of the catalogue is unlocked");
}

NailColorsData* ColorStoreData::GetRandomLockedColor() const {
    return detail::DrawUniform(
        nailColorOptions, [](const NailColorsData& color) { return !color.IsUnlocked(); },
        "Cannot select a random locked colour: every colour of the catalogue is unlocked");
}

// If two entries share an id, the later one is never returned here, though random draws can still
// pick it.
NailColorsData* ColorStoreData::GetSpecificColor(Enums::ColorID id) const {
    for (const auto& color : nailColorOptions) {
        if (color && color->colorId == id) return color.get();
    }
    return nullptr;
}

// False for an empty catalogue too. Asking this first avoids the error that GetRandomLockedColor
// logs when nothing is locked.
bool ColorStoreData::CheckIfHasLockedColor() const {
    for (const auto& color : nailColorOptions) {
        if (color && !color->IsUnlocked()) return true;
    }
    return false;
}

void ColorStoreData::LoadDataOfEveryColor() {
    for (const auto& color : nailColorOptions) {
        if (color) color->LoadDataIfNeeded();
    }
}

int ColorStoreData::usedUnlockedNailPolishColor() const { return ReadFlag(Enums::PrefKeys::UsedUnlockedNailPolishColor); }

void ColorStoreData::SetUsedUnlockedNailPolishColor(int value) {
    WriteFlag(Enums::PrefKeys::UsedUnlockedNailPolishColor, value);
}

int ColorStoreData::firstNailPolishLevel() const { return ReadFlag(Enums::PrefKeys::FirstNailPolishLevel); }

void ColorStoreData::SetFirstNailPolishLevel(int value) { WriteFlag(Enums::PrefKeys::FirstNailPolishLevel, value); }

std::unique_ptr<ColorStoreData> ColorStoreData::FromContent(const std::vector<GameLoop::ColorContentEntry>& entries,
                                                            const np::TextureLibrary* textures) {
    auto store = std::make_unique<ColorStoreData>();
    // Only the looks use `textures`; the entries built below are the same with or without a
    // library.
    store->colorRef = ColorRefData::FromContent(entries, textures);
    for (const GameLoop::ColorContentEntry& entry : entries) {
        auto color = std::make_unique<NailColorsData>();
        color->colorId = entry.colorId;
        color->nailPolishColor = entry.nailPolishColor;
        color->previewSpr = entry.previewSpr;
        color->isUnlocked = entry.isUnlocked;
        // Entries keep the content order, and duplicates are not filtered out.
        store->nailColorOptions.push_back(std::move(color));
    }
    return store;
}

}  // namespace NailArt
