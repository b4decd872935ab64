// Sales days, tips and VIP customers.
#include "game_flow/economy/economy_manager.h"
#include "game_core/vocabulary/ab_testing_manager.h"
#include "game_flow/game_manager/game_manager.h"
#include "game_core/vocabulary/pref_keys.h"
#include "game_core/vocabulary/stored_counts.h"
#include "platform/engine.h"
#include "platform/log/log.h"
#include "platform/store/preference_store.h"
#include "game_core/hubs/ui_manager.h"
#include "upgrades/upgrade_mode_handler.h"

namespace GameLoop {

namespace {
constexpr int kTipsPerCustomer = 150;
constexpr int kGeneratedDayLength = 5;
}  // namespace

// An index of -1, set by CalculateSalesDay for generated days, leads to the fallback record. That
// record is a member overwritten in place, so a kept reference changes with the next generated
// day.
const SaleDay& GameManager::CurrentSaleDayRecord() const {
    if (currentSalesDayIndex >= 0 && saleDayData &&
        currentSalesDayIndex < static_cast<int>(saleDayData->salesDays.size())) {
        return saleDayData->salesDays[static_cast<size_t>(currentSalesDayIndex)];
    }
    return saleDayForRandomLevels;
}

// Authored days win; past them, days of five customers are made up as they are reached and kept in
// the preferences, so a restart resumes the same day.
void GameManager::CalculateSalesDay() {
    const int n = currentCustomerNo;
    if (saleDayData) {
        const auto& days = saleDayData->salesDays;
        for (size_t i = 0; i < days.size(); ++i) {
            // Both ends are inclusive, and the first matching day is taken.
            if (days[i].salesDayFirstCustomerNo <= n && n <= days[i].salesDayLastCustomerNo) {
                currentSalesDayIndex = static_cast<int>(i);
                currentSalesDay = days[i].saleDay;
                return;
            }
        }
    }
    np::PreferenceStore& prefs = engine().prefs();
    namespace K = Enums::PrefKeys;
    using Enums::SaturatingAdd;
    using Enums::StoredCount;
    // Zero stands for no generated day stored yet.
    const int lastSale = StoredCount(prefs.GetInt(K::LastSale, 0));
    auto startGeneratedDay = [&](int number) {
        saleDayForRandomLevels.saleDay = number;
        saleDayForRandomLevels.totalCustomers = kGeneratedDayLength;
        saleDayForRandomLevels.salesDayFirstCustomerNo = n;
        // The last customer counts too, hence the minus one: a day starting at customer 21 ends at
        // 25.
        saleDayForRandomLevels.salesDayLastCustomerNo = SaturatingAdd(n, kGeneratedDayLength - 1);
        prefs.SetInt(K::SaleDay, number);
        prefs.SetInt(K::TotalCustomers, kGeneratedDayLength);
        prefs.SetInt(K::FirstSale, n);
        prefs.SetInt(K::LastSale, saleDayForRandomLevels.salesDayLastCustomerNo);
        prefs.Save();
    };
    // The first generated day continues the authored numbering: after an authored day 7 it is day
    // 8, or day 1 when nothing is authored.
    if (lastSale == 0) {
        const int lastAuthored =
            saleDayData && !saleDayData->salesDays.empty() ? saleDayData->salesDays.back().saleDay : 0;
        startGeneratedDay(SaturatingAdd(lastAuthored, 1));
    } else if (lastSale < n) {
        // The stored day is over, so the next begins at n itself. With day 8 stored as 21 to 25,
        // customer 26 opens day 9 for 26 to 30.
        startGeneratedDay(SaturatingAdd(StoredCount(prefs.GetInt(K::SaleDay, 0)), 1));
    } else {
        // The stored day has not ended, so it is read back and nothing is written.
        np::Log::Debug("Last Sale " + std::to_string(lastSale));
        saleDayForRandomLevels.saleDay = StoredCount(prefs.GetInt(K::SaleDay, 0));
        saleDayForRandomLevels.salesDayFirstCustomerNo = StoredCount(prefs.GetInt(K::FirstSale, 0));
        saleDayForRandomLevels.salesDayLastCustomerNo = lastSale;
        saleDayForRandomLevels.totalCustomers = StoredCount(prefs.GetInt(K::TotalCustomers, kGeneratedDayLength));
    }
    // Sends CurrentSaleDayRecord to the generated record instead of an authored day left over from
    // before.
    currentSalesDayIndex = -1;
    currentSalesDay = saleDayForRandomLevels.saleDay;
}

void GameManager::IncrementSalesDay() {
    // The saved progress is the source of the number; it must be copied before the day is worked
    // out from it.
    if (levelStatus) currentCustomerNo = levelStatus->gameGlobalSetting.CurrentLevel();
    CalculateSalesDay();
}

void GameManager::AddTipsToTipJar() {
    Economy::EconomyManager* economy = Economy::EconomyManager::Instance();
    economy->SetTips(Enums::SaturatingAdd(economy->Tips(), kTipsPerCustomer));
    OnTipAddedToJar.Raise();
}

void GameManager::CheckIfSaleDayComplete() {
    // Compared now, not in the delayed call: the load scheduled below runs at 0.7 seconds, ahead
    // of the completion at 2.0, and moves on to the next customer.
    if (CurrentSaleDayRecord().salesDayLastCustomerNo == currentCustomerNo) {
        engine().scheduler().Call(2.0, [this] { OnSalesDayCompleted(); }, this, "OnSalesDayCompleted");
    }
    engine().scheduler().Call(0.7, [this] { LoadDataFromGameAsset(); }, this, "LoadDataFromGameAsset");
}

void GameManager::OnSalesDayCompleted() {
    const bool threeButtons = Enums::AbTestingManager::ab_three_button_upgrade_system == 1;
    for (auto* handler : engine().FindObjectsOfType<Prefabs::UpgradeSystem::UpgradeModeHandler>()) {
        // Only the handler of the button layout under test may open, and the search stops at the
        // first match.
        if (handler->isThreeButtonVariant() == threeButtons) {
            handler->ActivateUpgradeMode(true, "Sale_Day_Complete");
            return;
        }
    }
    // By now the next customer (and so maybe the next day) is loaded: the finished day is the previous one.
    np::Log::Info("sales day complete; no upgrade mode in this scene to open");
}

void GameManager::SkipVipCustomer() {
    if (!levelStatus) return;
    GameSettingData& progress = levelStatus->gameGlobalSetting;
    // Moves the saved progress on before the load is scheduled. currentCustomerNo is not set here,
    // so the check below can still compare the skipped customer with the day's last one.
    progress.SetCurrentLevel(Enums::SaturatingAdd(progress.CurrentLevel(), 1));
    ReleaseLevelObjects();
    CheckIfSaleDayComplete();
}

}  // namespace GameLoop
