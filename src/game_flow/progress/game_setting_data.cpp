#include "game_flow/progress/game_setting_data.h"

#include "game_core/vocabulary/pref_keys.h"
#include "platform/engine.h"
#include "platform/json/json_record.h"
#include "platform/log/log.h"
#include "platform/store/preference_store.h"

namespace GameLoop {

void GameSettingData::SetCurrentLevel(int level) {
    currentLevel = level;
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
}

}  // namespace GameLoop
