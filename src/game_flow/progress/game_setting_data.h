#pragma once

namespace GameLoop {

// The persisted progress: the number of the customer to play next. Stored as the JSON text
// {"currentLevel":N} under the preference key "Level"; every change is written and flushed
// at once, so a crash loses at most the customer in progress.
struct GameSettingData {
    int currentLevel = 1;

    int CurrentLevel() const { return currentLevel; }
    // Sets the number and saves at once.
    void SetCurrentLevel(int level);

    // Writes the record under "Level" and flushes the store.
    void SaveData() const;
    // With a stored record, overwrites the fields present in it; otherwise stores this one
    // unchanged, so that the authored starting value is what gets played.
    void LoadDataIfNeeded();

    template <class V>
    void VisitFields(V& v) {
        v("currentLevel", currentLevel);
    }
    template <class V>
    void VisitFields(V& v) const {
        v("currentLevel", currentLevel);
    }
};

// Holder of the one progress record, reached by the level controller.
struct GameGlobalSetting {
    GameSettingData gameGlobalSetting;

    void LoadData() { gameGlobalSetting.LoadDataIfNeeded(); }
    // Back to the first customer (saved).
    void ResetSetting() { gameGlobalSetting.SetCurrentLevel(1); }
};

}  // namespace GameLoop
