#pragma once

#include "game_core/singletons/singleton.h"
#include "game_core/vocabulary/stored_counts.h"

namespace Economy {

// Coins (the spendable balance) and tips (the pot paid out at the end of a sales day), kept
// in the preference store; every write is flushed at once. Both read back within the range
// of stored counts, and sums on them saturate.
class EconomyManager : public GameLoop::Singleton<EconomyManager> {
public:
    int Coins();
    void SetCoins(int value);
    int Tips();
    void SetTips(int value);
    void AddCoins(int coins) { SetCoins(Enums::SaturatingAdd(Coins(), coins)); }
    // No check against a negative balance: callers check first.
    void DeductCoins(int coins) { SetCoins(Enums::SaturatingSub(Coins(), coins)); }
    int GetCoinValue() const { return _coins; }
    void AddMoreDebugCoins() { SetCoins(Enums::SaturatingAdd(Coins(), 1000)); }

    bool isDevModeBuild = false;

protected:
    void Awake() override;
    void Start() override;

private:
    int _coins = 0;
    int _tips = 0;
};

}  // namespace Economy
