/*
 * Checks how a customer number is turned into a sales day, and how VIP customers behave around it.
 * Authored days are looked up in the content; beyond them, days are generated and kept in the
 * preferences, so they carry on after a restart. Some tests set the number and calculate the day
 * directly, while the VIP tests store a level and reload the customer data.
 */
#include "gameplay_fixture.h"
#include "platform/log/log.h"
#include "platform/store/preference_store.h"

namespace {

// Authored days end at some customer L on day D; beyond them days of five are generated.
class SalesDayTest : public GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        LoadScene();
        const auto& days = content->database.salesDayData.salesDays;
        ASSERT_FALSE(days.empty());
        // Read from the content, so the tests hold for an authored list of another length.
        lastAuthoredCustomer = days.back().salesDayLastCustomerNo;
        lastAuthoredDay = days.back().saleDay;
    }
    void DayOf(int customer) {
        gm()->currentCustomerNo = customer;
        gm()->CalculateSalesDay();
    }
    int lastAuthoredCustomer = 0;
    int lastAuthoredDay = 0;
};

// Uses the first and last customer of each day, where an error of one would land in a neighbouring
// day.
TEST_F(SalesDayTest, AuthoredDaysAreFoundByCustomerNumber) {
    const auto& days = content->database.salesDayData.salesDays;
    for (size_t i = 0; i < days.size(); ++i) {
        for (int n : {days[i].salesDayFirstCustomerNo, days[i].salesDayLastCustomerNo}) {
            DayOf(n);
            EXPECT_EQ(gm()->currentSalesDayIndex, static_cast<int>(i));
            EXPECT_EQ(gm()->currentSalesDay, days[i].saleDay);
        }
    }
}

TEST_F(SalesDayTest, FirstGeneratedDayStartsAboveTheLastAuthoredDayAndIsStored) {
    // Without a stored last customer there is no generated day to continue.
    engine->prefs().DeleteKey("LastSale");
    const int n = lastAuthoredCustomer + 1;
    DayOf(n);
    // -1 marks a day that is not in the authored list.
    EXPECT_EQ(gm()->currentSalesDayIndex, -1);
    EXPECT_EQ(gm()->currentSalesDay, lastAuthoredDay + 1);
    EXPECT_EQ(engine->prefs().GetInt("SaleDay"), lastAuthoredDay + 1);
    EXPECT_EQ(engine->prefs().GetInt("FirstSale"), n);
    // Both ends count: if n were 31, the day would be 31 to 35 and customer 36 would open the
    // next.
    EXPECT_EQ(engine->prefs().GetInt("LastSale"), n + 4);
    EXPECT_EQ(engine->prefs().GetInt("TotalCustomers"), 5);

    // Within the stored day the record is read back; past it the next day starts.
    DayOf(n + 4);
    EXPECT_EQ(gm()->currentSalesDay, lastAuthoredDay + 1);
    EXPECT_EQ(gm()->CurrentSaleDayRecord().salesDayFirstCustomerNo, n);
    DayOf(n + 5);
    EXPECT_EQ(gm()->currentSalesDay, lastAuthoredDay + 2);
    EXPECT_EQ(engine->prefs().GetInt("FirstSale"), n + 5);
}

// The stored values stand for an earlier run: 44 is still inside day 9, and 45 opens day 10.
TEST_F(SalesDayTest, RestartAfterTheLastCustomerOfAGeneratedDayCountsOn) {
    engine->prefs().SetInt("SaleDay", 9);
    engine->prefs().SetInt("FirstSale", 40);
    engine->prefs().SetInt("LastSale", 44);
    engine->prefs().DeleteKey("TotalCustomers");
    DayOf(44);
    EXPECT_EQ(gm()->currentSalesDay, 9);
    EXPECT_EQ(gm()->CurrentSaleDayRecord().totalCustomers, 5);  // absent: five assumed
    DayOf(45);
    EXPECT_EQ(gm()->currentSalesDay, 10);
}

TEST_F(SalesDayTest, SkippedVipAsLastOfTheDayStillEndsTheDayWithoutTips) {
    engine->prefs().SetInt("SaleDay", 9);
    engine->prefs().SetInt("FirstSale", 41);
    engine->prefs().SetInt("LastSale", 45);
    StartAt(45);
    // Loads again, because the scene had already read the level before StartAt changed it.
    gm()->LoadDataFromGameAsset();
    ASSERT_TRUE(gm()->customerData->IsVip);  // every fifth generated customer
    raised.clear();
    np::LogCapture log;
    ui()->OnSkipVipCustomerButtonPress.Raise();
    // Checked before any frame runs: the skip saves the next level at once.
    EXPECT_EQ(engine->prefs().GetString("Level"), "{\"currentLevel\":46}");
    Run(2.5);
    EXPECT_TRUE(log.Contains(np::LogLevel::Info, "sales day complete"));
    EXPECT_EQ(Count("OnTipAddedToJar"), 0);
    EXPECT_EQ(engine->prefs().GetInt("tips"), 0);
    EXPECT_EQ(gm()->currentCustomerNo, 46);  // the next customer was loaded 0.7 s after the skip
}

TEST_F(SalesDayTest, VipArrivalIsAnnouncedOneAndAHalfSecondsAfterLoading) {
    // If the last authored customer were 23 this gives 25, and for 25 it gives 30, so the result
    // always lies beyond the list.
    StartAt(lastAuthoredCustomer + 5 - (lastAuthoredCustomer % 5));  // a multiple of five beyond the list
    raised.clear();
    gm()->LoadDataFromGameAsset();
    ASSERT_TRUE(gm()->customerData->IsVip);
    // 1.4 s and then 1.6 s lie on either side of the 1.5 s delay.
    Run(1.4);
    EXPECT_EQ(Count("OnVipCustomerArrived"), 0);
    Run(0.2);
    EXPECT_EQ(Count("OnVipCustomerArrived"), 1);
}

}  // namespace
