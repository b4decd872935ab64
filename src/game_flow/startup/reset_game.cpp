/*
 * Decides at start-up whether the stored preferences can be read by this build, and wipes them
 * when they cannot. Awake runs RunVersionReset, which first looks for progress, then compares the
 * version stamp, and calls HoldsCurrentLayout only for progress that has no stamp. A store that
 * passes is left alone or stamped; otherwise the reason is recorded, start-up is told to stop and
 * the store is rebuilt.
 */
#include "game_flow/startup/reset_game.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "game_core/vocabulary/pref_keys.h"
#include "game_core/vocabulary/version.h"
#include "platform/json/json_record.h"
#include "platform/log/log.h"
#include "platform/scene/game_object.h"
#include "platform/store/preference_store.h"

namespace GameLoop {

namespace {

namespace K = Enums::PrefKeys;
using Kind = np::PreferenceStore::Kind;

Kind StoredKindOf(Enums::PrefKind kind) {
    switch (kind) {
        case Enums::PrefKind::Int: return Kind::Int;
        case Enums::PrefKind::Float: return Kind::Float;
        case Enums::PrefKind::Text: return Kind::Text;
    }
    return Kind::Text;
}

const char* KindName(Kind kind) {
    switch (kind) {
        case Kind::Int: return "an int";
        case Kind::Float: return "a float";
        case Kind::Text: return "a text";
    }
    return "?";
}

// "current_upgradable_items_" followed by a position written in decimal digits.
bool IsUpgradableOfferKey(const std::string& key) {
    const std::string prefix = K::CurrentUpgradableItemPrefix;
    // The bare prefix is refused here, because all_of over an empty range would return true and
    // let it pass as an offer key.
    if (key.size() <= prefix.size() || key.compare(0, prefix.size(), prefix) != 0) return false;
    return std::all_of(key.begin() + static_cast<std::ptrdiff_t>(prefix.size()), key.end(),
                       [](unsigned char c) { return std::isdigit(c) != 0; });
}

}  // namespace

bool HoldsCurrentLayout(np::PreferenceStore& prefs, const std::vector<std::string>& itemRecordKeys,
                        std::string* strange) {
    // Writes through `strange` without testing it, so callers must pass a valid pointer. It
    // returns false so that each failed check can report and leave in one statement.
    auto misfit = [&](const std::string& key, const std::string& why) {
        *strange = "\"" + key + "\" " + why;
        return false;
    };
    for (const std::string& key : prefs.Keys()) {
        const std::optional<Kind> stored = prefs.KindOf(key);
        // Must come before the comparisons below, which dereference `stored`.
        if (!stored) return misfit(key, "holds a value of no kind the game reads");
        std::optional<Kind> wanted;
        if (const Enums::PrefKeyInfo* info = Enums::FindPrefKey(key)) {
            wanted = StoredKindOf(info->kind);
        } else if (IsUpgradableOfferKey(key)) {
            wanted = Kind::Int;
        } else if (std::find(itemRecordKeys.begin(), itemRecordKeys.end(), key) != itemRecordKeys.end()) {
            wanted = Kind::Text;
            // With exceptions turned off, parse returns a discarded value for broken text, and
            // is_object is false for that as well as for arrays and numbers. A value that is not
            // text skips this test and is reported by the kind comparison below.
            if (*stored == Kind::Text && !nlohmann::json::parse(prefs.GetString(key), nullptr, false).is_object()) {
                return misfit(key, "is not a JSON record");
            }
        } else {
            return misfit(key, "is not a key the game stores");
        }
        if (*stored != *wanted) return misfit(key, std::string("holds ") + KindName(*stored) + ", not " + KindName(*wanted));
    }
    // Reads into a throwaway object, so the check leaves the progress the game uses untouched.
    if (prefs.HasKey(K::Level)) {
        GameSettingData scratch;
        std::string error;
        if (!np::OverwriteFromJsonText(scratch, prefs.GetString(K::Level), &error)) {
            return misfit(K::Level, "is not a progress record (" + error + ")");
        }
    }
    return true;
}

void ResetGame::Awake() {
    outcome_ = RunVersionReset(engine().prefs());
}

ResetGame::Outcome ResetGame::RunVersionReset(np::PreferenceStore& prefs) {
    const std::string version = Enums::currentVersion;
    if (!prefs.HasKey(K::Level)) {
        // A first start (or one before any progress was made): nothing to lose.
        prefs.SetString(K::AppVersion, version);
        prefs.Save();
        return Outcome::Stamped;
    }
    // KindOf gives an empty optional for a missing stamp, which never equals Kind::Text, so an
    // unstamped store falls through to the layout check.
    if (prefs.KindOf(K::AppVersion) == Kind::Text && prefs.GetString(K::AppVersion) == version) return Outcome::Current;

    std::string strange;
    if (!prefs.HasKey(K::AppVersion)) {
        // Written by a build before the stamp, whose layout is today's: keep the player's
        // progress and say which layout it is.
        if (HoldsCurrentLayout(prefs, itemRecordKeys, &strange)) {
            prefs.SetString(K::AppVersion, version);
            prefs.Save();
            np::Log::Info("saved game from before the version stamp kept and stamped " + version);
            return Outcome::Stamped;
        }
    } else {
        strange = "\"app_version\" is \"" + prefs.GetString(K::AppVersion, "(not a text)") + "\"";
    }

    resetReason_ = strange;
    // The flag is static and nothing here sets it back to true, so it outlives this component.
    shouldContinue = false;
    if (np::GameObject* screen = gameResetUi.get()) screen->SetActive(true);
    prefs.WriteTogether([&] {
        prefs.DeleteAll();
        if (globalSetting) {
            globalSetting->ResetSetting();
        } else {
            GameSettingData first;
            first.SetCurrentLevel(1);
        }
        // Has to follow DeleteAll, which would otherwise remove the new stamp with the old keys.
        prefs.SetString(K::AppVersion, version);
    });
    prefs.Save();
    return Outcome::Wiped;
}

}  // namespace GameLoop
