/*
 * Keeps one shape record in step with the preference store, as JSON text under the shape's
 * identifier. Changing the unlocked flag rewrites the whole record at once; loading overwrites the
 * fields in place or, when the key is absent, stores what the record holds now.
 */
#include "nail_model/nail_art_data.h"

#include "nail_model/catalogue_support.h"
#include "platform/json/json_record.h"

namespace NailArt {

void NailArtData::SetIsUnlocked(bool value) {
    isUnlocked = value;
    SaveData();
}

void NailArtData::SaveData() const {
    np::PreferenceStore* store = detail::CatalogueStore("Shape \"" + Identifier + "\"");
    if (!store) return;
    store->SetString(Identifier, np::ToJsonText(*this));
    store->Save();
}

void NailArtData::LoadDataIfNeeded() {
    np::PreferenceStore* store = detail::CatalogueStore("Shape \"" + Identifier + "\"");
    // Without a store the values already in the record simply stay in use.
    if (!store) return;
    if (!store->HasKey(Identifier)) {
        SaveData();
        return;
    }
    // The key is the shape's identity; a stored record cannot rename the shape.
    const std::string key = Identifier;
    std::string error;
    // The overwrite can change Identifier as well, so from here on the copied key is used for the
    // lookup and the messages.
    if (!np::OverwriteFromJsonText(*this, store->GetString(key), &error)) {
        np::Log::Error("Shape record \"" + key + "\" in the preference store could not be read fully (" + error +
                       "); what could not be read keeps its authored value, and the stored text is left as it is");
    }
    if (Identifier != key) {
        np::Log::Warning("Shape record \"" + key + "\" in the preference store names itself \"" + Identifier +
                         "\"; the key wins");
        Identifier = key;
    }
}

nlohmann::json ToTraceJson(const NailArtData& shape) { return shape.Identifier; }

}  // namespace NailArt
