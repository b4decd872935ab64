// Rules the authored content in content/ must keep, checked on the loaded records.
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game_core/content/content_loader.h"
#include "game_core/content/content_templates.h"
#include "game_core/content_test_support.h"

namespace {

using namespace GameLoop;
using Enums::ActivityType;

// The content is loaded once and shared by all tests through static pointers, so tests must only
// read it: a change made by one would be seen by those after it.
class AuthoredContent : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        templates_ = new np::TemplateLibrary(game_flow_test::ContentTemplates());
        db_ = new ContentDatabase;
        std::string error;
        // The result is only recorded here. SetUp checks it before each test, so a failed load
        // makes every test fail with the loader's own message.
        loaded_ = ContentLoader::Load(game_flow_test::SourceContentDir(), *templates_, *db_, &error);
        error_ = new std::string(error);
    }
    static void TearDownTestSuite() {
        // The records hold plain pointers to templates, so the database goes first and the library
        // after it.
        delete db_;
        delete templates_;
        delete error_;
    }
    // A fatal failure in SetUp keeps the test body from running, so no test works on a half-loaded
    // database.
    void SetUp() override { ASSERT_TRUE(loaded_) << *error_; }

    // The old and the new customer list are held to the same rules; the tests loop over both and
    // name the list in their failures.
    static std::vector<const CustomersSequence*> Sequences() {
        return {&db_->customersSequenceOld, &db_->customersSequenceNew};
    }
    // Keeps the order of the requests, which is the order the callers compare.
    static std::vector<std::string> ActivityNames(const CustomerData& customer) {
        std::vector<std::string> names;
        for (const ToolData* tool : customer.CustomerToolRequests) names.push_back(tool->assetName);
        return names;
    }

    static bool Has(const CustomerData& customer, ActivityType type) {
        return std::any_of(customer.CustomerToolRequests.begin(), customer.CustomerToolRequests.end(),
                           [&](const ToolData* tool) { return tool->currentActivityType == type; });
    }
    // The cutter, the filer and the cuticle pusher come with a later release.
    static bool NeedsALaterTool(const CustomerData& customer) {
        return Has(customer, ActivityType::NailCutting) || Has(customer, ActivityType::NailFiling) ||
               Has(customer, ActivityType::CuticleRemoving);
    }

    static inline np::TemplateLibrary* templates_ = nullptr;
    static inline ContentDatabase* db_ = nullptr;
    static inline std::string* error_ = nullptr;
    static inline bool loaded_ = false;
};

// These tools are looked up by asset name, so renaming one in the content, or giving it another
// activity, fails here.
TEST_F(AuthoredContent, ToolsThatCodeRecognises) {
    const std::map<std::string, ActivityType> expected{
        {"NailCutter", ActivityType::NailCutting},
        {"NailFiler", ActivityType::NailFiling},
        {"NailPolish", ActivityType::NailPainting},
        {"NailPolishRemover", ActivityType::NailPaintRemoving},
        {"CuticlePusher", ActivityType::CuticleRemoving},
        {"NailArtBrush", ActivityType::NailArtBasePaint},
    };
    for (const auto& [name, activity] : expected) {
        const ToolData* tool = db_->FindTool(name);
        // Fatal, because the next lines read through the pointer.
        ASSERT_NE(tool, nullptr) << name;
        EXPECT_EQ(tool->currentActivityType, activity) << name;
        EXPECT_NE(tool->ToolPrefab, nullptr) << name;
    }
}

TEST_F(AuthoredContent, CustomerListsCoverEveryPlayedActivity) {
    // Filled from both lists together: an activity requested in only one of them counts as
    // covered.
    std::set<int> seen;
    for (const CustomersSequence* sequence : Sequences()) {
        EXPECT_GE(sequence->AllCustomersInSequence.size(), 20u) << sequence->assetName;
        for (const CustomerData* customer : sequence->AllCustomersInSequence)
            for (const ToolData* tool : customer->CustomerToolRequests)
                seen.insert(static_cast<int>(tool->currentActivityType));
    }
    // Walks the activities by number, so an activity numbered above 7 is not demanded here until
    // this bound is raised.
    for (int activity = 0; activity <= 7; ++activity)
        EXPECT_TRUE(seen.count(activity)) << Enums::EnumName(static_cast<ActivityType>(activity)) << " never requested";
}

TEST_F(AuthoredContent, FirstThreeCustomersRemoveThenPolish) {
    const std::vector<std::string> expected{"NailPolishRemover", "NailPolish"};
    for (const CustomersSequence* sequence : Sequences())
        for (int i = 0; i < 3; ++i) {
            // The at() call throws on a list with fewer than three customers, which fails the test
            // instead of reading past the end.
            const CustomerData& customer = *sequence->AllCustomersInSequence.at(i);
            EXPECT_EQ(ActivityNames(customer), expected) << sequence->assetName << " customer " << i + 1;
            EXPECT_EQ(customer.levelType, Enums::LevelType::Custom);
            EXPECT_FALSE(customer.IsVip);
        }
}

TEST_F(AuthoredContent, EarlyCustomersIntroduceTheTreatmentsOneAtATime) {
    for (const CustomersSequence* sequence : Sequences()) {
        SCOPED_TRACE(sequence->assetName);
        const auto& customers = sequence->AllCustomersInSequence;
        // Every customer the tools of today can serve comes before any who needs a later one,
        // and a fresh store has at least ten of them.
        std::size_t servable = 0;
        while (servable < customers.size() && !NeedsALaterTool(*customers[servable])) ++servable;
        // The count ends at the first customer who needs a later tool. If customer 13 is that one,
        // servable is 12, and from 13 on everybody must need a later tool.
        EXPECT_GE(servable, 10u);
        for (std::size_t i = servable; i < customers.size(); ++i)
            EXPECT_TRUE(NeedsALaterTool(*customers[i])) << "customer " << i + 1 << " stands behind customer "
                                                        << servable + 1 << ", who needs a later tool";

        // Gives the 1-based number of the first matching customer among the servable ones, or 0 if
        // there is none. The greater-than checks below therefore also prove that a match exists,
        // since 0 fails each of them.
        auto first = [&](auto&& matches) {
            for (std::size_t i = 0; i < servable; ++i)
                if (matches(*customers[i])) return static_cast<int>(i) + 1;
            return 0;  // none among them
        };
        const int shapeWithPolish = first([](const CustomerData& c) {
            return !c.isNailArtLevel && Has(c, ActivityType::NailArt_ShapeSelection) && Has(c, ActivityType::NailPainting);
        });
        const int plainNailArt =
            first([](const CustomerData& c) { return c.isNailArtLevel && !Has(c, ActivityType::NailArt_ShapeSelection); });
        const int nailArtWithShape =
            first([](const CustomerData& c) { return c.isNailArtLevel && Has(c, ActivityType::NailArt_ShapeSelection); });
        const int anyNailArt = first([](const CustomerData& c) { return c.isNailArtLevel; });
        const int anyShape = first([](const CustomerData& c) { return Has(c, ActivityType::NailArt_ShapeSelection); });
        ASSERT_GT(shapeWithPolish, 3) << "after the customers who only remove and polish";
        // For example, with the first shape before a polish at 5, plain nail art at 7 and nail art
        // with a shape at 9, all checks hold. Moving the last one to 6 would break both this kind
        // of equality for nail art and the order.
        EXPECT_EQ(anyShape, shapeWithPolish) << "the first shape choice is one before a polish";
        ASSERT_GT(plainNailArt, shapeWithPolish);
        EXPECT_EQ(anyNailArt, plainNailArt) << "the first nail art has no shape choice";
        EXPECT_GT(nailArtWithShape, plainNailArt);
    }
}

TEST_F(AuthoredContent, CustomersAreWellFormed) {
    // A parlour visit runs removal, then cutting and filing (or, without them, the shape step),
    // then cuticles, then polish.
    auto stage = [](ActivityType type) {
        // Turns an activity into its place in the visit. Shape selection and filing share place 2,
        // so a strictly rising order rules out having both. The nail-art steps give -1, which
        // marks them as foreign to a parlour visit.
        switch (type) {
            case ActivityType::NailPaintRemoving: return 0;
            case ActivityType::NailCutting: return 1;
            case ActivityType::NailArt_ShapeSelection: return 2;
            case ActivityType::NailFiling: return 2;
            case ActivityType::CuticleRemoving: return 3;
            case ActivityType::NailPainting: return 4;
            default: return -1;
        }
    };
    for (const CustomersSequence* sequence : Sequences()) {
        int vips = 0;
        for (std::size_t i = 0; i < sequence->AllCustomersInSequence.size(); ++i) {
            const CustomerData& c = *sequence->AllCustomersInSequence[i];
            SCOPED_TRACE(sequence->assetName + " customer " + c.assetName);
            // The stored number counts from 1 and must match the position, so inserting or moving
            // a customer means renumbering those behind.
            EXPECT_EQ(c.CustomerOrderOfAppearance, static_cast<int>(i) + 1);
            // The flag and the level type say the same thing twice in the data, and this keeps
            // them from drifting apart.
            EXPECT_EQ(c.isNailArtLevel, c.levelType == Enums::LevelType::NailArt);
            EXPECT_FALSE(c.nailShapeRequests.empty()) << "the order preview shows the first requested shape";
            EXPECT_NE(c.nailSetPrefab, nullptr);
            // Counted before the nail-art branch leaves the loop body early, so a VIP with a
            // nail-art order counts as well.
            vips += c.IsVip ? 1 : 0;
            if (c.isNailArtLevel) {
                ASSERT_NE(c.stencilDesign, nullptr);
                // Base paint, then the stencil step, optionally after the shape step.
                std::vector<ActivityType> types;
                for (const ToolData* tool : c.CustomerToolRequests) types.push_back(tool->currentActivityType);
                if (types.front() == ActivityType::NailArt_ShapeSelection) types.erase(types.begin());
                // Comparing the whole list also rejects a repeated or additional step, which
                // looking for the two activities would let through.
                EXPECT_EQ(types, (std::vector<ActivityType>{ActivityType::NailArtBasePaint,
                                                            ActivityType::NailArt_StencilSelection}));
                continue;
            }
            EXPECT_EQ(c.stencilDesign, nullptr);
            // A limit of its own: the order check alone would allow five requests, one for each
            // place from 0 to 4.
            ASSERT_LE(c.CustomerToolRequests.size(), 4u);
            // Starts below the lowest place so that removal, at 0, can come first. Removal, shape,
            // polish gives 0, 2, 4 and passes; polish before removal gives 4, 0 and fails.
            int last = -1;
            for (const ToolData* tool : c.CustomerToolRequests) {
                const int s = stage(tool->currentActivityType);
                // Fatal, because an activity without a place can't be compared with its
                // neighbours.
                ASSERT_GE(s, 0) << tool->assetName << " is not a parlour activity";
                EXPECT_GT(s, last) << tool->assetName << " is out of order or repeated";
                last = s;
            }
            if (Has(c, ActivityType::NailArt_ShapeSelection)) {
                // Cutting and filing offer the shape list themselves; the chosen shape is then polished.
                EXPECT_FALSE(Has(c, ActivityType::NailCutting) || Has(c, ActivityType::NailFiling));
                EXPECT_EQ(c.CustomerToolRequests.back()->currentActivityType, ActivityType::NailPainting);
            }
        }
        // Exactly one VIP for each list, not one for both together.
        EXPECT_EQ(vips, 1) << sequence->assetName;
    }
}

TEST_F(AuthoredContent, SalesDaysCoverTheAuthoredCustomers) {
    const auto& days = db_->salesDayData.salesDays;
    ASSERT_FALSE(days.empty());
    // The customer number the next day has to start with. If day 1 covers customers 1 to 3, its
    // total must be 3 and day 2 must start at 4, so the days leave no gap and do not overlap.
    int next = 1;
    for (std::size_t i = 0; i < days.size(); ++i) {
        EXPECT_EQ(days[i].saleDay, static_cast<int>(i) + 1);
        EXPECT_EQ(days[i].salesDayFirstCustomerNo, next);
        EXPECT_GE(days[i].totalCustomers, 2);
        EXPECT_LE(days[i].totalCustomers, 5) << "the main menu shows 2 to 5 customer slots";
        EXPECT_EQ(days[i].totalCustomers, days[i].salesDayLastCustomerNo - days[i].salesDayFirstCustomerNo + 1);
        next = days[i].salesDayLastCustomerNo + 1;
    }
    // After the loop next - 1 is the last customer number any day covers; it may go beyond the end
    // of a list but not stop short of it.
    for (const CustomersSequence* sequence : Sequences())
        EXPECT_GE(next - 1, static_cast<int>(sequence->AllCustomersInSequence.size())) << sequence->assetName;
}

TEST_F(AuthoredContent, ColourCatalogue) {
    ASSERT_EQ(db_->colors.size(), 21u);
    std::set<int> ids;
    for (const auto& entry : db_->colors) ids.insert(static_cast<int>(entry.colorId));
    // 21 different ids with 1 as the lowest and 21 as the highest can only be the numbers 1 to 21,
    // each used once.
    EXPECT_EQ(ids.size(), 21u);
    EXPECT_EQ(*ids.begin(), 1);
    EXPECT_EQ(*ids.rbegin(), 21);
    // The first few are unlocked, the rest wait for gift boxes and videos.
    std::size_t unlocked = 0;
    while (unlocked < db_->colors.size() && db_->colors[unlocked].isUnlocked) ++unlocked;
    // Counts the unlocked colours at the head of the catalogue. The loop below then requires
    // everything after them to be locked, so an unlocked colour further down fails even if the
    // total is right.
    EXPECT_GE(unlocked, 4u);
    EXPECT_LE(unlocked, 6u);
    for (std::size_t i = unlocked; i < db_->colors.size(); ++i) EXPECT_FALSE(db_->colors[i].isUnlocked);
    ASSERT_NE(db_->FindColor(Enums::ColorID::Gloss_Red), nullptr) << "the first-time colour";

    // Nail-art designs ask for colours the player already has.
    for (const auto& design : db_->stencilDesigns) {
        EXPECT_TRUE(db_->FindColor(design->baseColorId)->isUnlocked) << design->assetName;
        for (const Stencil& stencil : design->stencilsCompleteDesign)
            EXPECT_TRUE(db_->FindColor(stencil.colorId)->isUnlocked) << design->assetName;
    }
}

TEST_F(AuthoredContent, ShapesDecorationsAndPools) {
    std::vector<std::string> shapes;
    for (const auto& entry : db_->shapeCatalogue) shapes.push_back(entry.Identifier);
    // Both the names and their order are fixed, so adding or moving a shape means changing this
    // list.
    EXPECT_EQ(shapes, (std::vector<std::string>{"Simple", "Square", "Squoval", "Stiletto"}));
    EXPECT_TRUE(db_->shapeCatalogue.front().isUnlocked);
    EXPECT_TRUE(std::any_of(db_->shapeCatalogue.begin(), db_->shapeCatalogue.end(),
                            [](const ShapeContentEntry& e) { return !e.isUnlocked; }));

    EXPECT_GE(db_->nailDecorationDatabase.nailDecorations.size(), 6u);
    const auto& pools = db_->levelGeneration;
    EXPECT_GE(pools.normalCustomersPrefabs.size(), 4u);
    EXPECT_GE(pools.vipCustomersPrefabs.size(), 2u);
    EXPECT_FALSE(pools.stencilDatabase.stencilsForLevels.empty());
    ASSERT_FALSE(pools.nailArtConfigOfTools.empty());
    // The first entry has to be the base paint, matching the order nail-art customers follow in
    // their requests.
    EXPECT_EQ(pools.nailArtConfigOfTools.front()->currentActivityType, ActivityType::NailArtBasePaint);
    // Compares activity numbers, so changing the order of the ActivityType values changes which
    // tools pass.
    for (const ToolData* tool : pools.toolSetAvailable)
        EXPECT_LE(static_cast<int>(tool->currentActivityType), 4) << tool->assetName << " is not a parlour tool";
}

TEST_F(AuthoredContent, TemplateListMatchesWhatContentUses) {
    // Gathers every template the records refer to, by pointer, so one shared by many records is
    // held once. A new kind of record with a template needs its own loop here, or its template
    // will look unused.
    std::set<const np::ObjectTemplate*> used;
    for (const auto& tool : db_->tools) used.insert(tool->ToolPrefab);
    for (const auto& shape : db_->shapes) used.insert(shape->nailPrefab);
    for (const auto& customer : db_->customers) {
        used.insert(customer->nailSetPrefab);
        // A customer may have no model of its own. A null must stay out of the set, since the
        // names are read through these pointers below.
        if (customer->customerPrefab) used.insert(customer->customerPrefab);
    }
    for (const auto& design : db_->stencilDesigns)
        for (const Stencil& stencil : design->stencilsCompleteDesign) used.insert(stencil.stencilParent);
    for (const auto& decoration : db_->decorations) used.insert(decoration->decorPrefab);
    for (const auto* model : db_->levelGeneration.normalCustomersPrefabs) used.insert(model);
    for (const auto* model : db_->levelGeneration.vipCustomersPrefabs) used.insert(model);

    std::set<std::string> usedNames;
    for (const auto* tmpl : used) usedNames.insert(tmpl->name);
    const std::set<std::string> listed(kContentTemplateNames.begin(), kContentTemplateNames.end());
    // The set drops repeated names, so comparing its size with the original list is what reveals a
    // name listed twice.
    EXPECT_EQ(listed.size(), kContentTemplateNames.size()) << "duplicate names in kContentTemplateNames";
    // Fails in both directions: when content uses a template that is not listed, and when a listed
    // one is no longer used.
    EXPECT_EQ(usedNames, listed) << "kContentTemplateNames must list exactly the templates the content uses";
}

}  // namespace
