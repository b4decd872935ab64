/*
 * Checks the small rules that content records keep by themselves, without loading any files: name
 * lookup, the nail art flag, numbers derived from names or positions, and links between records.
 * Records refer to each other by raw pointer while the database owns them through unique_ptr, so
 * the last test checks that moving the database leaves those links valid.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game_core/content/content_database.h"
#include "game_core/records/customer_data.h"
#include "game_core/records/sales_day_data.h"

namespace {

using namespace GameLoop;

TEST(GameFlowRecords, HasToolDataNamedComparesAssetNamesExactly) {
    // The asset name and display name differ on purpose, so a lookup that used the wrong field
    // would give itself away.
    ToolData filer{.assetName = "NailFilerPro", .ToolName = "NailFiler"};
    ToolData polish{.assetName = "NailPolish", .ToolName = "Polish"};
    CustomerData customer;
    EXPECT_FALSE(customer.HasToolDataNamed("NailPolish")) << "empty request list";
    // The list holds plain addresses of these locals, so they must live as long as the customer is
    // used.
    customer.CustomerToolRequests = {&filer, &polish};

    struct Case {
        const char* name;
        bool expected;
    };
    const std::vector<Case> cases{
        {"NailFiler", false},  // only the display name says so
        {"NailFilerPro", true},
        {"NailPolish", true},
        {"Polish", false},
        {"nailpolish", false},  // case-sensitive
        {"NailPolis", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(customer.HasToolDataNamed(c.name), c.expected) << c.name;
}

// SetLevelType has to update the flag in both directions; setting it for NailArt without clearing
// it for another type would fail here.
TEST(GameFlowRecords, LevelTypeKeepsNailArtFlag) {
    CustomerData customer;
    EXPECT_FALSE(customer.isNailArtLevel);
    customer.SetLevelType(Enums::LevelType::NailArt);
    EXPECT_TRUE(customer.isNailArtLevel);
    customer.SetLevelType(Enums::LevelType::TimeManagement);
    EXPECT_FALSE(customer.isNailArtLevel);
    EXPECT_EQ(customer.levelType, Enums::LevelType::TimeManagement);
}

TEST(GameFlowRecords, OrderFromAssetName) {
    struct Case {
        const char* assetName;
        int expected;  // starting from 99
    };
    // The order changes only when the whole name is a number: "007" gives 7, while "12a" keeps 99
    // and is not cut to 12. The start value 99 tells "left alone" apart from a parsed result.
    const std::vector<Case> cases{{"12", 12}, {"1", 1}, {"007", 7}, {"12a", 99}, {"", 99}, {"Customer", 99}};
    for (const auto& c : cases) {
        CustomerData customer{.assetName = c.assetName, .CustomerOrderOfAppearance = 99};
        customer.UpdateOrderFromAssetName();
        EXPECT_EQ(customer.CustomerOrderOfAppearance, c.expected) << '"' << c.assetName << '"';
    }
}

TEST(GameFlowRecords, SalesDaysAreNumberedByPosition) {
    SalesDayData data;
    // The first value in each row is the day number. 7, 0 and 42 are wrong on purpose and must
    // become 1, 2 and 3.
    data.salesDays = {{7, 2, 1, 2}, {0, 3, 3, 5}, {42, 4, 6, 9}};
    data.UpdateIdentifiersFromAssetName();
    ASSERT_EQ(data.salesDays.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(data.salesDays[i].saleDay, i + 1);
    EXPECT_EQ(data.salesDays[2].salesDayLastCustomerNo, 9) << "only the day number changes";
}

TEST(GameFlowRecords, MovingTheDatabaseKeepsRecordAddresses) {
    ContentDatabase db;
    db.tools.push_back(std::make_unique<ToolData>(ToolData{.assetName = "NailPolish"}));
    db.customers.push_back(std::make_unique<CustomerData>());
    // get() hands out a non-owning pointer; the database keeps ownership of the tool.
    db.customers.back()->CustomerToolRequests.push_back(db.tools.back().get());
    db.customersSequenceOld.AllCustomersInSequence.push_back(db.customers.back().get());
    ToolData* tool = db.FindTool("NailPolish");
    ASSERT_NE(tool, nullptr);

    // Moving a vector of unique_ptr hands over the pointers without relocating the records, so the
    // address taken above still holds.
    ContentDatabase moved = std::move(db);
    EXPECT_EQ(moved.FindTool("NailPolish"), tool);
    ASSERT_NE(moved.FindSequence("old"), nullptr);
    EXPECT_EQ(moved.FindSequence("old")->AllCustomersInSequence.front()->CustomerToolRequests.front(), tool);
    // The sequence is a member of the database itself, so the lookup must return the new object's
    // member and not one in the moved-from database.
    EXPECT_EQ(moved.FindSequence("new"), &moved.customersSequenceNew);
    EXPECT_EQ(moved.FindSequence("other"), nullptr);
    EXPECT_EQ(moved.FindTool("NailCutter"), nullptr);
}

}  // namespace
