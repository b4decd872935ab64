#pragma once

#include "game_core/singletons/singleton.h"

namespace Economy {

// Coins (the spendable balance) and tips (the pot paid out at the end of a sales day), kept
// in the preference store; every write is flushed at once.
class EconomyManager : public GameLoop::Singleton<EconomyManager> {
public:
    int Coins();
    void SetCoins(int value);
    int Tips();
    void SetTips(int value);
    void AddCoins(int coins) { SetCoins(Coins() + coins); }
    // No check against a negative balance: callers check first.
    void DeductCoins(int coins) { SetCoins(Coins() - coins); }
    int GetCoinValue() const { return _coins; }
    void AddMoreDebugCoins() { SetCoins(Coins() + 1000); }

    bool isDevModeBuild = false;

protected:
    void Awake() override;
    void Start() override;

private:
    int _coins = 0;
    int _tips = 0;
};

}  // namespace Economy
