// Readers of the progression files: customer sequences, the sales-day table and the pools of
// the level generator.
#include <string>

#include "game_core/content/content_file_loaders.h"
#include "game_core/vocabulary/level_type.h"

namespace GameLoop::content_detail {
namespace {

// A list field that must hold at least one entry.
std::vector<JsonNode> NonEmptyList(const JsonNode& parent, std::string_view key, const std::string& what) {
    // Items() hands back the entries as a vector of nodes, so the check runs once here and callers
    // loop over the result. The failure is raised on the list node instead of its parent, so the
    // reported path ends in the list's own key, as in "$.customers[3].activities".
    const JsonNode list = parent.Field(key);
    auto items = list.Items();
    if (items.empty()) list.Fail("empty " + what);
    return items;
}

}  // namespace

// Turns each list entry into one CustomerData. Tools, shapes and stencil designs are looked up in
// `db`, so their files must have been read into it before. The record is owned by db.customers,
// while `sequence` gets a plain pointer to it at the same position.
void LoadCustomers(const JsonNode& root, const np::TemplateLibrary& templates, ContentDatabase& db,
                   CustomersSequence& sequence) {
    root.ExpectObject({"customers"});
    const auto items = root.Field("customers").Items();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const JsonNode& item = items[i];
        item.ExpectObject({"number", "vip", "level", "activities", "shapes", "nailSet", "model", "stencilDesign"});
        const int number = static_cast<int>(i) + 1;  // the position is the customer's number
        // A written number is only a cross-check, and leaving it out is fine. The entry at index 2
        // is customer 3, so "number": 5 there is reported, which catches entries that were moved
        // or inserted without renumbering.
        if (auto given = item.OptionalField("number"); given && given->Int(1, kMaxCustomerNumber) != number)
            given->Fail("this is customer " + std::to_string(number) + " (its position in the list), not " +
                        std::to_string(given->Int(1, kMaxCustomerNumber)));

        // The name has to be set before the order is updated, because the order is parsed from it:
        // index 2 gives the name "3" and then the order 3.
        auto customer = std::make_unique<CustomerData>();
        customer->assetName = std::to_string(number);
        customer->UpdateOrderFromAssetName();
        if (auto vip = item.OptionalField("vip")) customer->IsVip = vip->Bool();
        // SetLevelType also sets isNailArtLevel, which the stencil checks further down read, so
        // the level must be handled before them. Without a "level" the customer stays Custom and
        // is not nail art.
        if (auto level = item.OptionalField("level"))
            customer->SetLevelType(level->Enum(Enums::kLevelTypeNames, "level type"));

        for (const JsonNode& activity : NonEmptyList(item, "activities", "activity list"))
            customer->CustomerToolRequests.push_back(ReadToolRef(activity, db));
        // Unlike the activities, this list may be empty, but then the entry has to name its own
        // nail set below.
        for (const JsonNode& shape : item.Field("shapes").Items())
            customer->nailShapeRequests.push_back(ReadShapeRef(shape, db));

        // An explicit nail set wins over the shapes. Otherwise the first requested shape supplies
        // its template, and further shapes have no say in it.
        if (auto nailSet = item.OptionalField("nailSet"))
            customer->nailSetPrefab = ReadTemplate(*nailSet, templates);
        else if (!customer->nailShapeRequests.empty())
            customer->nailSetPrefab = customer->nailShapeRequests.front()->nailPrefab;
        else
            item.Fail("no nail set: list a shape in \"shapes\" or give \"nailSet\"");
        if (auto model = item.OptionalField("model")) customer->customerPrefab = ReadTemplate(*model, templates);

        // A stencil design and the NailArt level type go together: either one without the other is
        // an error.
        auto design = item.OptionalField("stencilDesign");
        if (customer->isNailArtLevel && !design)
            item.Field("stencilDesign");  // reports the missing field
        if (design) {
            if (!customer->isNailArtLevel) design->Fail("only a \"NailArt\" level has a stencil design");
            customer->stencilDesign = ReadStencilDesignRef(*design, db);
        }

        // The plain pointer is taken first, because the move on the next line leaves `customer`
        // null. It stays valid as db.customers grows, since only the owning pointers move and not
        // the records.
        sequence.AllCustomersInSequence.push_back(customer.get());
        db.customers.push_back(std::move(customer));
    }
    if (items.empty()) root.Field("customers").Fail("empty customer list");
}

void LoadSalesDays(const JsonNode& root, ContentDatabase& db) {
    root.ExpectObject({"salesDays"});
    // Zero stands for "no day yet", which makes the first day start at customer 1.
    int previousLast = 0;
    for (const JsonNode& item : NonEmptyList(root, "salesDays", "sales-day list")) {
        item.ExpectObject({"first", "last"});
        SaleDay day;
        const JsonNode first = item.Field("first");
        const JsonNode last = item.Field("last");
        day.salesDayFirstCustomerNo = first.Int(1, kMaxCustomerNumber);
        day.salesDayLastCustomerNo = last.Int(1, kMaxCustomerNumber);
        // Days cover consecutive customers without gaps: each starts right after the previous one.
        if (day.salesDayFirstCustomerNo != previousLast + 1)
            first.Fail("the day must start at customer " + std::to_string(previousLast + 1) + ", not " +
                       std::to_string(day.salesDayFirstCustomerNo));
        // Both ends are inclusive, so a day of a single customer, such as 6 to 6, is accepted.
        if (day.salesDayLastCustomerNo < day.salesDayFirstCustomerNo)
            last.Fail("the day ends before it starts (first " + std::to_string(day.salesDayFirstCustomerNo) + ")");
        // The +1 counts both ends: a day from 6 to 9 has 4 customers, and the next one must start
        // at 10.
        day.totalCustomers = day.salesDayLastCustomerNo - day.salesDayFirstCustomerNo + 1;
        previousLast = day.salesDayLastCustomerNo;
        db.salesDayData.salesDays.push_back(day);
    }
    // Day numbers come from positions in the finished list, so this runs after the loop. Until
    // then each new day has the number 0.
    db.salesDayData.UpdateIdentifiersFromAssetName();
}

// Fills the generator's pools in file order, and each of them needs at least one entry. Entries
// are appended to whatever the pools hold, so they must start out empty. Tools, shapes and designs
// resolve to records already in `db`, models to templates of the library.
void LoadLevelGeneration(const JsonNode& root, const np::TemplateLibrary& templates, ContentDatabase& db) {
    root.ExpectObject({"toolSetAvailable", "nailArtConfigOfTools", "nailShapesAvailable", "stencilsForLevels",
                       "normalCustomersPrefabs", "vipCustomersPrefabs"});
    LevelGenerationPools& pools = db.levelGeneration;
    for (const JsonNode& tool : NonEmptyList(root, "toolSetAvailable", "tool pool"))
        pools.toolSetAvailable.push_back(ReadToolRef(tool, db));
    for (const JsonNode& tool : NonEmptyList(root, "nailArtConfigOfTools", "nail-art activity list"))
        pools.nailArtConfigOfTools.push_back(ReadToolRef(tool, db));
    for (const JsonNode& shape : NonEmptyList(root, "nailShapesAvailable", "shape pool"))
        pools.nailShapesAvailable.push_back(ReadShapeRef(shape, db));
    for (const JsonNode& design : NonEmptyList(root, "stencilsForLevels", "stencil design pool"))
        pools.stencilDatabase.stencilsForLevels.push_back(ReadStencilDesignRef(design, db));
    for (const JsonNode& model : NonEmptyList(root, "normalCustomersPrefabs", "customer model pool"))
        pools.normalCustomersPrefabs.push_back(ReadTemplate(model, templates));
    for (const JsonNode& model : NonEmptyList(root, "vipCustomersPrefabs", "VIP model pool"))
        pools.vipCustomersPrefabs.push_back(ReadTemplate(model, templates));
}

}  // namespace GameLoop::content_detail
