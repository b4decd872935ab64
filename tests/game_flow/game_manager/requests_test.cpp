#include "gameplay_fixture.h"
#include "nail_model/color_store_data.h"
#include "nail_model/nail_art_data.h"
#include "nail_model/nail_art_state_manager.h"
#include "nail_model/nail_colors_data.h"
#include "platform/store/preference_store.h"

namespace {

using Enums::AbTestingManager;

TEST_F(GameplayFixture, FirstCustomerWithCuttingAsksForStilettoWhetherLockedOrNot) {
    SetRequests(1, {"NailCutter", "NailPolish"});
    LoadScene();
    ASSERT_NE(gm()->randomTargetNail, nullptr);
    EXPECT_EQ(gm()->randomTargetNail->Identifier, "Stiletto");
}

TEST_F(GameplayFixture, CustomerWithoutCuttingOrFilingGetsNoShapeRequest) {
    LoadScene();  // customer 1 asks for removal and polish only
    EXPECT_EQ(gm()->randomTargetNail, nullptr);
    ASSERT_NE(gm()->nailPolishPreviewColor, nullptr);
    EXPECT_TRUE(gm()->nailPolishPreviewColor->IsUnlocked());
}

// A shape step asks for a shape as cutting and filing do; a customer with none of the three
// leaves the last customer's wish in place.
TEST_F(GameplayFixture, ShapeChoicesDrawAWishAndOtherCustomersKeepThePreviousOne) {
    struct Case {
        std::vector<std::string> requests;
        bool draws;
    };
    AbTestingManager::ab_FTUE_hardcoded_shape = 1;
    SetRequests(1, {"NailArtShape", "NailPolish"});
    LoadScene();
    ASSERT_NE(gm()->randomTargetNail, nullptr);
    EXPECT_EQ(gm()->randomTargetNail->Identifier, "Stiletto");
    GameLoop::GameManager& g = *gm();
    g.currentCustomerNo = 7;
    // The locked stiletto stands for the last wish: an open draw can never give it again.
    NailArt::NailArtData* previous = NailArt::NailArtStateManager::Instance()->GetSpecificNail("Stiletto");
    ASSERT_FALSE(previous->IsUnlocked());
    for (const Case& c : {Case{{"NailPolishRemover", "NailPolish"}, false}, Case{{"CuticlePusher"}, false},
                          Case{{"NailFiler"}, true}, Case{{"NailCutter", "NailPolish"}, true},
                          Case{{"NailPolishRemover", "NailArtShape", "NailPolish"}, true}}) {
        SCOPED_TRACE(c.requests.front());
        SetRequests(2, c.requests);
        g.customerData = &Customer(2);
        g.randomTargetNail = previous;
        g.AssignPreviewNailShape();
        if (c.draws) {
            ASSERT_NE(g.randomTargetNail, nullptr);
            EXPECT_TRUE(g.randomTargetNail->IsUnlocked()) << "sales day 1 draws from the open shapes";
        } else {
            EXPECT_EQ(g.randomTargetNail, previous) << "kept";
        }
    }
}

// The first customer gets red and the preference is set to 1. A later draw then gives an unlocked
// colour by the usual rule.
TEST_F(GameplayFixture, HardcodedFirstColourIsRedOnlyOnce) {
    AbTestingManager::ab_FTUE_hardcoded_color = 1;
    LoadScene();
    ASSERT_NE(gm()->nailPolishPreviewColor, nullptr);
    EXPECT_EQ(gm()->nailPolishPreviewColor->colorId, Enums::ColorID::Gloss_Red);
    EXPECT_EQ(engine->prefs().GetInt("first_nail_polish_level"), 1);
    gm()->currentCustomerNo = 2;
    // Cleared so that a colour found afterwards must come from the new call.
    gm()->nailPolishPreviewColor = nullptr;
    gm()->AssignPreviewNailPolishColor();
    ASSERT_NE(gm()->nailPolishPreviewColor, nullptr);
    EXPECT_TRUE(gm()->nailPolishPreviewColor->IsUnlocked());  // the usual draw from now on
}

// With alternation on, from sales day 3 a locked request follows an unlocked one.
TEST_F(GameplayFixture, AlternatingRequestsFromSalesDayThree) {
    SetRequests(1, {"NailCutter", "NailPolish"});
    // Turns off the fixed first shape, which would otherwise stand in for the draws under test.
    AbTestingManager::ab_FTUE_hardcoded_shape = 0;
    LoadScene();
    GameLoop::GameManager& g = *gm();
    auto* shapes = NailArt::NailArtStateManager::Instance();
    // The record and the number are set separately: the requests are customer 1's, with both
    // cutting and polish, while the number says 12.
    g.customerData = &Customer(1);
    g.currentCustomerNo = 12;

    g.currentSalesDay = 2;  // before day 3: always unlocked
    for (int i = 0; i < 4; ++i) {
        g.AssignPreviewNailShape();
        g.AssignPreviewNailPolishColor();
        EXPECT_TRUE(g.randomTargetNail->IsUnlocked());
        EXPECT_TRUE(g.nailPolishPreviewColor->IsUnlocked());
    }
    g.currentSalesDay = 3;
    std::vector<bool> shapeLocked;
    std::vector<bool> colourLocked;
    for (int i = 0; i < 4; ++i) {
        g.AssignPreviewNailShape();
        g.AssignPreviewNailPolishColor();
        shapeLocked.push_back(!g.randomTargetNail->IsUnlocked());
        colourLocked.push_back(!g.nailPolishPreviewColor->IsUnlocked());
    }
    // Round 1 gives a locked shape and an unlocked colour, round 2 the reverse, and so on. Each
    // round therefore holds exactly one locked item.
    EXPECT_EQ(shapeLocked, (std::vector<bool>{true, false, true, false}));
    // The colour goes locked only when both flags say unlocked, so never together with the shape.
    EXPECT_EQ(colourLocked, (std::vector<bool>{false, true, false, true}));
    // The fourth round ended on an unlocked shape, so the flag is left set.
    EXPECT_EQ(shapes->usedUnlockedNailShape(), 1);
}

// Without alternation a customer asks for at most one locked item and the next one for none.
TEST_F(GameplayFixture, ForcedLockedRequestsAreSpacedOut) {
    SetRequests(1, {"NailCutter", "NailPolish"});
    AbTestingManager::ab_allow_consecutive_rv_requests = 0;
    AbTestingManager::ab_FTUE_hardcoded_shape = 0;
    LoadScene();
    GameLoop::GameManager& g = *gm();
    g.customerData = &Customer(1);
    g.currentSalesDay = 3;
    for (int customer = 20; customer < 30; ++customer) {
        g.currentCustomerNo = customer;
        g.AssignPreviewNailShape();
        g.AssignPreviewNailPolishColor();
        // Each negation counts as 0 or 1, so the sum is the number of locked items in this
        // customer's two requests.
        const int locked = !g.randomTargetNail->IsUnlocked() + !g.nailPolishPreviewColor->IsUnlocked();
        SCOPED_TRACE("customer " + std::to_string(customer));
        EXPECT_LE(locked, 1);
        // Customer 20 is the first forced one, then every second customer.
        EXPECT_EQ(locked, customer % 2 == 0 ? 1 : 0);
    }
    // Customers 20, 22, 24, 26 and 28 got a locked item and 29 got none, so 28 is the last one
    // stored.
    EXPECT_EQ(engine->prefs().GetInt("last_forced_rv_level"), 28);
}

TEST_F(GameplayFixture, UnknownRequestModeLeavesTheRequestsAsTheyWere) {
    SetRequests(1, {"NailCutter", "NailPolish"});
    AbTestingManager::ab_FTUE_hardcoded_shape = 0;
    LoadScene();
    GameLoop::GameManager& g = *gm();
    NailArt::NailArtData* shape = g.randomTargetNail;
    NailArt::NailColorsData* colour = g.nailPolishPreviewColor;
    // 5 is not a known mode. The pointers from the load are compared afterwards, so even a redraw
    // of a different item would show.
    AbTestingManager::ab_allow_consecutive_rv_requests = 5;
    g.AssignPreviewNailShape();
    g.AssignPreviewNailPolishColor();
    EXPECT_EQ(g.randomTargetNail, shape);
    EXPECT_EQ(g.nailPolishPreviewColor, colour);
}

}  // namespace
