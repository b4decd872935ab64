/*
 * Keeps one colour record in step with its JSON text in the preference store. Changing the unlock
 * flag writes the whole record, while loading either writes the authored values, leaves them alone
 * or overwrites them from the stored text.
 */
#include "nail_model/nail_colors_data.h"

#include "game_core/vocabulary/pref_keys.h"
#include "nail_model/catalogue_support.h"
#include "platform/json/json_record.h"

namespace NailArt {

void NailColorsData::SetIsUnlocked(bool value) {
    // Set before saving, because SaveData writes the fields as they are now. Without a store the
    // change lasts only in memory.
    isUnlocked = value;
    SaveData();
}

void NailColorsData::SaveData() const {
    np::PreferenceStore* store = detail::CatalogueStore("Colour \"" + Key() + "\"");
    if (!store) return;
    store->SetString(Key(), np::ToJsonText(*this));
    store->Save();
}

void NailColorsData::LoadDataIfNeeded() {
    const std::string key = Key();
    np::PreferenceStore* store = detail::CatalogueStore("Colour \"" + key + "\"");
    if (!store) return;
    if (!store->HasKey(Enums::PrefKeys::Level)) {
        SaveData();
        return;
    }
    if (!store->HasKey(key)) return;  // added to the catalogue later: authored values stay
    // Remembered because the read below may overwrite colorId, from which Key() is derived. If
    // colour 2 finds a stored colorId of 5, it goes back to 2 but keeps the other fields that were
    // read.
    const Enums::ColorID id = colorId;
    std::string error;
    if (!np::OverwriteFromJsonText(*this, store->GetString(key), &error)) {
        np::Log::Error("Colour record \"" + key + "\" in the preference store could not be read fully (" + error +
                       "); what could not be read keeps its authored value, and the stored text is left as it is");
    }
    // The key is the colour's identity; a stored number cannot turn it into another colour.
    if (colorId != id) {
        np::Log::Warning("Colour record \"" + key + "\" in the preference store holds colorId " +
                         std::to_string(static_cast<int>(colorId)) + "; the key wins");
        colorId = id;
    }
}

nlohmann::json ToTraceJson(const NailColorsData& color) { return color.Key(); }

}  // namespace NailArt
