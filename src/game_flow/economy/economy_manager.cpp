/*
 * Keeps coins and tips in the preference store, with _coins and _tips as copies of the last value
 * read or written.
 */
#include "game_flow/economy/economy_manager.h"

#include "game_core/vocabulary/pref_keys.h"
#include "game_core/vocabulary/stored_counts.h"
#include "platform/engine.h"
#include "platform/store/preference_store.h"

namespace Economy {

namespace K = Enums::PrefKeys;

using Enums::StoredCount;

void EconomyManager::Awake() {
    _coins = StoredCount(engine().prefs().GetInt(K::Coins, 0));
    _tips = StoredCount(engine().prefs().GetInt(K::Tips, 0));
}

void EconomyManager::Start() {
    if (isDevModeBuild) SetCoins(90000);
}

// Reads the store each time and refreshes the copy that GetCoinValue returns without a read.
int EconomyManager::Coins() {
    _coins = StoredCount(engine().prefs().GetInt(K::Coins, 0));
    return _coins;
}

// Stores the value as given; the range applies on reading, so -50 reads back as 0.
void EconomyManager::SetCoins(int value) {
    engine().prefs().SetInt(K::Coins, value);
    engine().prefs().Save();
    _coins = value;
}

int EconomyManager::Tips() {
    _tips = StoredCount(engine().prefs().GetInt(K::Tips, 0));
    return _tips;
}

void EconomyManager::SetTips(int value) {
    engine().prefs().SetInt(K::Tips, value);
    engine().prefs().Save();
    _tips = value;
}

}  // namespace Economy
