#include "game_flow/progress/game_setting_data.h"

#include "game_core/vocabulary/pref_keys.h"
#include "game_core/vocabulary/stored_counts.h"
#include "platform/engine.h"
#include "platform/json/json_record.h"
#include "platform/log/log.h"
#include "platform/store/preference_store.h"

namespace GameLoop {

void GameSettingData::SetCurrentLevel(int level) {
    currentLevel = Enums::StoredCount(level, 1);
    SaveData();
}

void GameSettingData::SaveData() const {
    np::PreferenceStore& prefs = np::Engine::Current().prefs();
    prefs.SetString(Enums::PrefKeys::Level, np::ToJsonText(*this));
    prefs.Save();
}

void GameSettingData::LoadDataIfNeeded() {
    np::PreferenceStore& prefs = np::Engine::Current().prefs();
    if (!prefs.HasKey(Enums::PrefKeys::Level)) {
        SaveData();
        return;
    }
    std::string error;
    if (!np::OverwriteFromJsonText(*this, prefs.GetString(Enums::PrefKeys::Level), &error)) {
        // Keep the value we have and leave the stored text alone for inspection.
        np::Log::Error("stored progress \"Level\" could not be read (" + error + "); keeping customer " +
                       std::to_string(currentLevel));
    }
    // The customer number counts on from here; one outside the game's range is brought into it.
    if (const int inRange = Enums::StoredCount(currentLevel, 1); inRange != currentLevel) {
        np::Log::Warning("stored progress \"Level\" holds customer " + std::to_string(currentLevel) +
                         ", outside 1 to " + std::to_string(Enums::kMostStoredCount) + "; playing customer " +
                         std::to_string(inRange));
        currentLevel = inRange;
    }
}

}  // namespace GameLoop
