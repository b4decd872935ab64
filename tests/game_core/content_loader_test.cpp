/*
 * Loads the authored JSON folder, and deliberately damaged copies of it, through
 * ContentLoader::Load and checks both outcomes. A good folder must give records whose names have
 * become pointers to other records and templates. A bad one must return false with one line made
 * of file, JSON path and reason, and must leave the passed database alone. Damage is done to a
 * temporary copy, so the source folder is only read. The expected paths carry fixed list
 * positions, which ties these tests to the order of entries in the authored files.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game_core/content/content_loader.h"
#include "game_core/content_test_support.h"

namespace {

namespace fs = std::filesystem;
using GameLoop::ContentDatabase;
using GameLoop::ContentLoader;
using nlohmann::json;

// A writable copy of the authored content in a fresh folder named "content".
class ContentCopy {
public:
    // Builds root_ as a unique temporary folder and copies the whole content tree into a subfolder
    // of it. The subfolder has to be called "content" because the expected messages start with
    // that name.
    ContentCopy() {
        std::string pattern = (fs::temp_directory_path() / "np_content_XXXXXX").string();
        // mkdtemp creates the folder and overwrites the six X characters in place, so it needs a
        // writable buffer, and the pattern holds the real path only after this call.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        root_ = pattern;
        dir_ = root_ / "content";
        fs::copy(game_flow_test::SourceContentDir(), dir_, fs::copy_options::recursive);
    }
    ~ContentCopy() {
        // The error_code overload reports failure without throwing. An exception leaving a
        // destructor would end the whole test run.
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    // A second owner of the same path would delete the folder while the first still used it, so
    // copying is disabled.
    ContentCopy(const ContentCopy&) = delete;
    ContentCopy& operator=(const ContentCopy&) = delete;

    std::string dir() const { return dir_.string(); }

    // Parses one file, lets the caller change the document in memory, then writes it back. The
    // file must hold valid JSON beforehand, because json::parse throws otherwise; cases that need
    // malformed text use Write instead.
    void Patch(const std::string& file, const std::function<void(json&)>& edit) const {
        json doc;
        {
            // The inner scope closes the input stream before Write truncates the same file.
            std::ifstream in(dir_ / file);
            doc = json::parse(in);
        }
        edit(doc);
        Write(file, doc.dump(2));
    }
    // Replaces the entire file. The temporary stream is destroyed at the end of the statement,
    // which flushes and closes it before the loader opens the file.
    void Write(const std::string& file, const std::string& text) const { std::ofstream(dir_ / file) << text; }
    void Remove(const std::string& file) const { fs::remove(dir_ / file); }

private:
    fs::path root_;
    fs::path dir_;
};

TEST(GameFlowContentLoader, LoadsTheAuthoredContent) {
    const auto templates = game_flow_test::ContentTemplates();
    ContentDatabase db;
    std::string error;
    // The assertion stops the test on failure, since the checks below would read an unfilled
    // database; the loader's message is printed with it.
    ASSERT_TRUE(ContentLoader::Load(game_flow_test::SourceContentDir(), templates, db, &error)) << error;
    EXPECT_TRUE(error.empty());
    // A lower bound leaves room for customers to be added without touching the test.
    EXPECT_GE(db.customersSequenceOld.AllCustomersInSequence.size(), 20u);
    EXPECT_GE(db.customersSequenceNew.AllCustomersInSequence.size(), 20u);

    // Names are resolved into the records, templates into the library's own objects.
    const GameLoop::ToolData* cutter = db.FindTool("NailCutter");
    ASSERT_NE(cutter, nullptr);
    // Compares addresses, so an equal but separate template object would not pass.
    EXPECT_EQ(cutter->ToolPrefab, templates.Find("Tool.NailCutter"));
    EXPECT_EQ(cutter->currentActivityType, Enums::ActivityType::NailCutting);
    EXPECT_EQ(cutter->ToolName, "NailCutter");
    const GameLoop::NailShapeData* stiletto = db.FindShape("Stiletto");
    ASSERT_NE(stiletto, nullptr);
    EXPECT_EQ(stiletto->nailName, "Stiletto");
    EXPECT_EQ(stiletto->nailPrefab, templates.Find("NailSet.Stiletto"));
    ASSERT_NE(db.FindShapeEntry("Stiletto"), nullptr);
    EXPECT_EQ(db.FindShapeEntry("Stiletto")->nail3DPrefab, stiletto->nailPrefab);

    // at() throws on an empty list, where operator[] would be undefined behaviour.
    const GameLoop::CustomerData* first = db.customersSequenceOld.AllCustomersInSequence.at(0);
    EXPECT_EQ(first->assetName, "1");
    EXPECT_EQ(first->CustomerOrderOfAppearance, 1);
    ASSERT_FALSE(first->nailShapeRequests.empty());
    EXPECT_EQ(first->nailSetPrefab, first->nailShapeRequests.front()->nailPrefab)
        << "a customer's nail set defaults to its first shape's";
}

// The message prefix comes from the folder's own name, which is easy to lose here: for a path
// ending in "/" the standard filename() is empty, and for one ending in "/." it is ".". Both
// spellings must still give "content/".
TEST(GameFlowContentLoader, TrailingSlashAndRelativeFoldersNameFilesTheSameWay) {
    ContentCopy copy;
    // Removing one file guarantees an error whose prefix can be inspected.
    copy.Remove("decorations.json");
    const auto templates = game_flow_test::ContentTemplates();
    for (const std::string& dir : {copy.dir() + "/", copy.dir() + "/."}) {
        ContentDatabase db;
        std::string error;
        EXPECT_FALSE(ContentLoader::Load(dir, templates, db, &error));
        EXPECT_EQ(error, "content/decorations.json: $: file not found") << dir;
    }
}

// Each case damages a fresh copy in one way and compares the reported line. Positions in paths
// count from zero, while customer numbers count from one, so customers[1] is customer 2.
TEST(GameFlowContentLoader, BrokenContentNamesFileAndPath) {
    struct Case {
        const char* what;
        // Receives the intact copy and damages it on disk before the load.
        std::function<void(const ContentCopy&)> breakIt;
        std::string expected;  // the whole line, or its beginning when `prefixOnly`
        // Set for parse failures, where the JSON library's own wording follows the part that is
        // compared.
        bool prefixOnly = false;
    };
    // Some cases probe limits. 1E400 is valid JSON grammar but too large for a double, so parsing
    // itself fails. 4294967296 is 2 to the power 32 and would wrap to 0 in a 32-bit integer, so
    // the message must show it in full. In "enum by number" the activity 1 is accepted, which is
    // why the error names the later layer. The sales day case expects 6 because the authored
    // second day ends at customer 5.
    const std::vector<Case> cases{
        {"missing file", [](const ContentCopy& c) { c.Remove("sales_days.json"); },
         "content/sales_days.json: $: file not found"},
        {"malformed JSON", [](const ContentCopy& c) { c.Write("tools.json", "{\"tools\": [ {\"assetName\": \"NailCutter\",, } ] }"); },
         "content/tools.json: $: malformed JSON: parse error at line 1, column ", true},
        {"number too large", [](const ContentCopy& c) { c.Write("sales_days.json", "{\"salesDays\": [ 1E400 ] }"); },
         "content/sales_days.json: $: malformed JSON: ", true},
        {"empty file", [](const ContentCopy& c) { c.Write("decorations.json", ""); },
         "content/decorations.json: $: malformed JSON: parse error at line 1, column 1", true},
        {"missing field", [](const ContentCopy& c) { c.Patch("tools.json", [](json& j) { j["tools"][2].erase("activity"); }); },
         "content/tools.json: $.tools[2].activity: missing field"},
        {"wrong type", [](const ContentCopy& c) { c.Patch("customers_new.json", [](json& j) { j["customers"][4]["vip"] = "yes"; }); },
         "content/customers_new.json: $.customers[4].vip: expected true or false, got a text"},
        {"wrong root type", [](const ContentCopy& c) { c.Write("colors.json", "[]"); },
         "content/colors.json: $: expected an object, got a list"},
        {"unknown tool name",
         [](const ContentCopy& c) { c.Patch("customers_new.json", [](json& j) { j["customers"][5]["activities"][1] = "NailFilr"; }); },
         "content/customers_new.json: $.customers[5].activities[1]: unknown tool \"NailFilr\" (not in tools.json)"},
        {"unknown template", [](const ContentCopy& c) { c.Patch("shapes.json", [](json& j) { j["shapes"][2]["nailSet"] = "NailSet.Oval"; }); },
         "content/shapes.json: $.shapes[2].nailSet: unknown template \"NailSet.Oval\" (not in the template library)"},
        {"bad colour name",
         [](const ContentCopy& c) { c.Patch("stencils.json", [](json& j) { j["designs"][1]["stencils"][0]["color"] = "Gloss_Pink"; }); },
         "content/stencils.json: $.designs[1].stencils[0].color: unknown colour \"Gloss_Pink\""},
        {"empty activity list",
         [](const ContentCopy& c) { c.Patch("customers_old.json", [](json& j) { j["customers"][3]["activities"] = json::array(); }); },
         "content/customers_old.json: $.customers[3].activities: empty activity list"},
        {"enum number out of range", [](const ContentCopy& c) { c.Patch("tools.json", [](json& j) { j["tools"][0]["activity"] = 12; }); },
         "content/tools.json: $.tools[0].activity: activity type 12 is out of range"},
        {"enum by number", [](const ContentCopy& c) { c.Patch("tools.json", [](json& j) { j["tools"][0]["activity"] = 1; j["tools"][0]["layersToDisable"] = {"Bogus"}; }); },
         "content/tools.json: $.tools[0].layersToDisable[0]: unknown nail layer \"Bogus\""},
        {"misspelt field", [](const ContentCopy& c) { c.Patch("colors.json", [](json& j) { j["colors"][0]["unlock"] = true; }); },
         "content/colors.json: $.colors[0].unlock: unknown field"},
        {"nail art without design",
         [](const ContentCopy& c) {
             // Searches for the first nail art customer and removes the design from that one only.
             // The expected path still says customers[5], so that string must change if the first
             // such customer moves in the authored list.
             c.Patch("customers_old.json", [](json& j) {
                 // value() supplies "" when a customer has no level, so such entries are passed
                 // over without an exception.
                 for (auto& customer : j["customers"])
                     if (customer.value("level", "") == "NailArt") { customer.erase("stencilDesign"); break; }
             });
         },
         "content/customers_old.json: $.customers[5].stencilDesign: missing field"},
        {"customer number out of place",
         [](const ContentCopy& c) { c.Patch("customers_old.json", [](json& j) { j["customers"][1]["number"] = 3; }); },
         "content/customers_old.json: $.customers[1].number: this is customer 2 (its position in the list), not 3"},
        {"gap between sales days", [](const ContentCopy& c) { c.Patch("sales_days.json", [](json& j) { j["salesDays"][2]["first"] = 7; }); },
         "content/sales_days.json: $.salesDays[2].first: the day must start at customer 6, not 7"},
        {"unknown colour in catalogue", [](const ContentCopy& c) { c.Patch("colors.json", [](json& j) { j["colors"][3]["id"] = "Gloss_Teel"; }); },
         "content/colors.json: $.colors[3].id: unknown colour \"Gloss_Teel\""},
        {"bad colour tone", [](const ContentCopy& c) { c.Patch("colors.json", [](json& j) { j["colors"][0]["color"] = "#12345"; }); },
         "content/colors.json: $.colors[0].color: expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"#12345\""},
        {"colour channel out of range",
         [](const ContentCopy& c) { c.Patch("colors.json", [](json& j) { j["colors"][0]["color"] = {0.5, 7, 0.2}; }); },
         "content/colors.json: $.colors[0].color[1]: expected a number from 0 to 1, got 7"},
        {"decoration far off the nail",
         [](const ContentCopy& c) { c.Patch("decorations.json", [](json& j) { j["decorations"][2]["nailPos"] = {0, -1000.5, 0}; }); },
         "content/decorations.json: $.decorations[2].nailPos[1]: expected a number from -100 to 100, got -1000.5"},
        {"position of two numbers",
         [](const ContentCopy& c) { c.Patch("decorations.json", [](json& j) { j["spawnPos"] = {0, 1}; }); },
         "content/decorations.json: $.spawnPos: expected [x, y, z], got 2 numbers"},
        {"customer number beyond counting",
         [](const ContentCopy& c) { c.Patch("sales_days.json", [](json& j) { j["salesDays"][0]["last"] = 4294967296ull; }); },
         "content/sales_days.json: $.salesDays[0].last: expected an integer from 1 to 100000, got 4294967296"},
        {"customer number as a fraction",
         [](const ContentCopy& c) { c.Patch("customers_new.json", [](json& j) { j["customers"][0]["number"] = 1.5; }); },
         "content/customers_new.json: $.customers[0].number: expected an integer from 1 to 100000, got a number"},
        {"unknown shape in pool",
         [](const ContentCopy& c) { c.Patch("level_generation.json", [](json& j) { j["nailShapesAvailable"][0] = "Almond"; }); },
         "content/level_generation.json: $.nailShapesAvailable[0]: unknown shape \"Almond\" (not in shapes.json)"},
    };
    // One library serves all cases; it is const, so no load can alter it for the next.
    const auto templates = game_flow_test::ContentTemplates();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew on each pass so that damage from one case cannot cause the error seen in
        // another. Its folder is deleted when the pass ends.
        ContentCopy copy;
        c.breakIt(copy);
        ContentDatabase db;
        // A marker record that is not in the authored content. If a failing load cleared, replaced
        // or extended the tools, the size or name check below would notice.
        db.tools.push_back(std::make_unique<GameLoop::ToolData>(GameLoop::ToolData{.assetName = "Kept"}));
        std::string error;
        EXPECT_FALSE(ContentLoader::Load(copy.dir(), templates, db, &error));
        if (c.prefixOnly)
            EXPECT_EQ(error.substr(0, c.expected.size()), c.expected) << error;
        else
            EXPECT_EQ(error, c.expected);
        // Also covers the prefix cases, whose remaining text is not compared and could otherwise
        // hide a line break from the parser.
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
        // Guards the index on the next line. A failure here leaves the whole test, so later cases
        // do not run.
        ASSERT_EQ(db.tools.size(), 1u) << "a failed load leaves the database as it was";
        EXPECT_EQ(db.tools[0]->assetName, "Kept");
    }
}

// The content is intact and the library lacks one name, so the fault lies outside the JSON. The
// message still points to the place that uses the name, the second entry of vipCustomersPrefabs.
TEST(GameFlowContentLoader, TemplateMissingFromTheLibrary) {
    np::TemplateLibrary templates;
    // Registers an empty builder under every other name, leaving "Customer.Vip.B" as the only
    // possible unknown template.
    for (std::string_view name : GameLoop::kContentTemplateNames)
        if (name != "Customer.Vip.B") templates.Register(std::string(name), [](np::GameObject&) {});
    ContentDatabase db;
    std::string error;
    EXPECT_FALSE(ContentLoader::Load(game_flow_test::SourceContentDir(), templates, db, &error));
    EXPECT_EQ(error,
              "content/level_generation.json: $.vipCustomersPrefabs[1]: unknown template \"Customer.Vip.B\" (not in the "
              "template library)");
}

}  // namespace
