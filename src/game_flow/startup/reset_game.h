#pragma once

#include <string>
#include <vector>

#include "game_flow/progress/game_setting_data.h"
#include "game_core/singletons/singleton.h"
#include "platform/scene/ref.h"

namespace np {
class GameObject;
class PreferenceStore;
}  // namespace np

namespace GameLoop {

// The version reset at start: a store written with another data layout is wiped before the
// game reads it, so no record of an old shape is read as a new one. It runs once, when the
// component wakes on the start-up object, before the gameplay scene is loaded.
//
// The store carries the layout version under "app_version". Builds before the stamp wrote
// none, although their layout is today's; such a store is kept and stamped when every key in
// it is one this build writes, with the kind it writes, and its progress record reads
// (HoldsCurrentLayout). Only a store that is not that layout is wiped.
class ResetGame : public Singleton<ResetGame> {
public:
    enum class Outcome {
        Current,  // progress stamped with this version: nothing to do
        Stamped,  // no progress yet, or progress from a build before the stamp: stamped, kept
        Wiped,    // another layout: every key deleted, progress back to customer 1
    };

    // --- Authored (set before the object is activated) -------------------------------------
    GameGlobalSetting* globalSetting = nullptr;
    // Shown after a wipe; stays up, because the gameplay scene is not loaded in this run.
    np::Ref<np::GameObject> gameResetUi;
    // The keys of the per-item records this build stores (colours, nail shapes): JSON texts.
    std::vector<std::string> itemRecordKeys;

    // False after a wipe for the rest of the run: start-up stops at the reset screen.
    static inline bool shouldContinue = true;

    // Runs the reset on `prefs`. The wipe is one transaction: a crash in the middle leaves
    // the old store or the wiped one, never a mix.
    Outcome RunVersionReset(np::PreferenceStore& prefs);
    Outcome outcome() const { return outcome_; }
    // After a wipe: what made the store another layout, e.g. "app_version" is "1.0.7".
    const std::string& resetReason() const { return resetReason_; }

protected:
    void Awake() override;

private:
    Outcome outcome_ = Outcome::Current;
    std::string resetReason_;
};

// True when every key of `prefs` is one the game writes with the kind it writes it
// (the vocabulary's keys, "current_upgradable_items_N", and `itemRecordKeys` as JSON object
// texts), and "Level" is a progress record that reads without error. Otherwise false with the
// first key that does not fit, and why, in *strange.
bool HoldsCurrentLayout(np::PreferenceStore& prefs, const std::vector<std::string>& itemRecordKeys,
                        std::string* strange);

}  // namespace GameLoop
