// Stored numbers come from a file anyone can edit: values at the ends of int must neither
// overflow the arithmetic (the sanitized build stops on that) nor reach the game unbounded.
#include <limits>
#include <string>

#include "gameplay_fixture.h"
#include "game_flow/economy/economy_manager.h"
#include "game_core/vocabulary/stored_counts.h"

namespace {

// Puts an extreme int under one stored key at a time, then plays on from there and checks that the
// game's numbers stay in bounds. The value goes into the store before the scene loads, the
// customer number it starts with is noted, and a visit's end, a skipped VIP and some coin calls
// push the counts further before the final checks. A second test tries the saturating helpers by
// themselves, so a wrong sum can be told from a wrong use of it.
constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

struct StoredExtreme {
    const char* key;
    int value;
};

class StoredExtremesTest : public GameplayFixture, public ::testing::WithParamInterface<StoredExtreme> {};

TEST_P(StoredExtremesTest, CustomerTipsCoinsAndSalesDaysStayInRange) {
    const StoredExtreme& c = GetParam();
    // Progress under Level is a text record such as {"currentLevel":12}, not a plain int, so this
    // value goes in through StartAt and not SetInt.
    if (std::string(c.key) == "Level") {
        StartAt(c.value);
    } else {
        engine->prefs().SetInt(c.key, c.value);
        // Sales-day values only matter beyond the authored days.
        StartAt(content->database.salesDayData.salesDays.back().salesDayLastCustomerNo + 1);
    }
    LoadScene();
    const int first = gm()->currentCustomerNo;
    EXPECT_GE(first, 1);
    EXPECT_LE(first, Enums::kMostStoredCount);

    // The end of a visit: next customer, tips into the jar, the day checked and the next
    // customer loaded with its sales day; then a skipped VIP on top.
    gm()->PlayNextLevel();
    Run(3.0);
    gm()->SkipVipCustomer();
    Run(1.0);
    Economy::EconomyManager* economy = Economy::EconomyManager::Instance();
    // Coins may already stand at kMax here, so a plain sum would overflow. Deducting kMin is the
    // other trap, since -kMin is one more than int can hold.
    economy->AddCoins(kMax);
    economy->DeductCoins(kMin);
    economy->AddMoreDebugCoins();

    const int next = gm()->currentCustomerNo;
    EXPECT_GE(next, first) << "the customer number never wraps round";
    EXPECT_LE(next, Enums::kMostStoredCount);
    // Tips stored as kMin have to count as nothing first; added to as they stand, they would stay
    // far below 150.
    EXPECT_GE(economy->Tips(), 150);
    EXPECT_LE(economy->Tips(), Enums::kMostStoredCount);
    EXPECT_GE(economy->Coins(), 0);
    const GameLoop::SaleDay& day = gm()->CurrentSaleDayRecord();
    EXPECT_GE(day.saleDay, 0);
    EXPECT_LE(day.saleDay, Enums::kMostStoredCount + 1);
    EXPECT_LE(day.salesDayFirstCustomerNo, day.salesDayLastCustomerNo);
    EXPECT_GE(gm()->lastForcedRVLevel(), 0);
    EXPECT_GE(gm()->ConsecutiveLevelsPlayed(), 0);
}

std::string CaseName(const ::testing::TestParamInfo<StoredExtreme>& stored) {
    const int v = stored.param.value;
    // Test names allow letters, digits and underscores, so the minus sign of kMin needs a word:
    // tips with kMin becomes tips_Min.
    const std::string value = v == kMax ? "Max" : v == kMax - 100 ? "MaxLess100" : v == kMin ? "Min" : std::to_string(v);
    return std::string(stored.param.key) + "_" + value;
}

INSTANTIATE_TEST_SUITE_P(
    EdgesOfInt, StoredExtremesTest,
    ::testing::Values(StoredExtreme{"Level", kMax}, StoredExtreme{"Level", kMax - 100}, StoredExtreme{"Level", kMin},
                      StoredExtreme{"tips", kMax}, StoredExtreme{"tips", kMax - 100}, StoredExtreme{"tips", kMin},
                      StoredExtreme{"coins", kMax}, StoredExtreme{"coins", kMin},
                      StoredExtreme{"SaleDay", kMax}, StoredExtreme{"SaleDay", kMax - 100},
                      StoredExtreme{"FirstSale", kMax}, StoredExtreme{"FirstSale", kMin},
                      StoredExtreme{"LastSale", kMax}, StoredExtreme{"LastSale", kMax - 100},
                      StoredExtreme{"LastSale", kMin}, StoredExtreme{"TotalCustomers", kMax},
                      StoredExtreme{"last_forced_rv_level", kMin}, StoredExtreme{"last_forced_rv_level", kMax},
                      StoredExtreme{"consecutive_levels_played", kMax}),
    CaseName);

TEST(StoredCounts, SumsHoldAtTheEndsOfInt) {
    struct Case {
        // -1 - kMin is exactly kMax and needs no clamp, while 0 - kMin is one past it and gets
        // one; kMax - 100 + 150 would end 50 too high.
        int a, b, sum, difference;
    } cases[] = {
        {1, 2, 3, -1},
        {kMax, 1, kMax, kMax - 1},
        {kMax - 100, 150, kMax, kMax - 250},
        {kMin, -1, kMin, kMin + 1},
        {kMin, kMin, kMin, 0},
        {0, kMin, kMin, kMax},
        {-1, kMin, kMin, kMax},
        {kMax, kMin, -1, kMax},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Enums::SaturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
        EXPECT_EQ(Enums::SaturatingSub(c.a, c.b), c.difference) << c.a << " - " << c.b;
    }
    EXPECT_EQ(Enums::StoredCount(kMax), Enums::kMostStoredCount);
    EXPECT_EQ(Enums::StoredCount(kMin), 0);
    // The second argument raises the floor from 0 to 1.
    EXPECT_EQ(Enums::StoredCount(kMin, 1), 1);
    EXPECT_EQ(Enums::StoredCount(12), 12);
}

}  // namespace
