// The built-in player serves the authored content's first nail-art customer end to end, headless,
// as a person would: base coat in the design's colour, then each stencil painted in its colour
// from the palette, confirmed, peeled; the level ends and the reward is collected.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../game_process.h"
#include "../temp_dir.h"
#include "platform/store/sqlite_preference_store.h"

namespace {

namespace fs = std::filesystem;

nlohmann::json ReadJson(const fs::path& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in);
}

// Serves the first nail-art customer of the old list that starts (or does not start) with a
// shape choice, and checks her visit from the trace.
void ServeTheFirstNailArtCustomer(bool withShapeChoice) {
    const fs::path content = NP_SOURCE_CONTENT_DIR;
    int number = 0;
    std::string design;
    const nlohmann::json customers = ReadJson(content / "customers_old.json");
    for (const auto& c : customers["customers"]) {
        if (c.value("level", "") != "NailArt") continue;
        if ((c["activities"][0] == "NailArtShape") != withShapeChoice) continue;
        number = c["number"];
        design = c["stencilDesign"];
        break;
    }
    ASSERT_GT(number, 0) << "the authored customers have such a nail-art customer";
    std::vector<std::string> colours;  // base coat, then each stencil
    const nlohmann::json designs = ReadJson(content / "stencils.json");
    for (const auto& d : designs["designs"]) {
        if (d["name"] != design) continue;
        colours.push_back(d["baseColor"]);
        for (const auto& s : d["stencils"]) colours.push_back(s["color"]);
    }
    ASSERT_GE(colours.size(), 2u) << design;

    AppTest::TempDir temp;
    const fs::path data = temp.path() / "data";
    fs::create_directories(data);
    {
        std::string error;
        auto store = np::SqlitePreferenceStore::Open((data / "prefs.sqlite").string(), &error);
        ASSERT_TRUE(store) << error;
        store->SetString("Level", "{\"currentLevel\":" + std::to_string(number) + "}");
    }
    const fs::path trace = temp.path() / "nail_art.jsonl";
    // The colour panel shows once: no brush comes until the player has picked from the palette.
    const AppTest::RunResult r =
        AppTest::RunGame("", "--headless --seed 2 --autoplay 1 --ab ab_color_panel_always_visible=0 --data-dir '" +
                                 data.string() + "' --trace '" + trace.string() + "'",
                         temp.path());
    ASSERT_EQ(r.status, 0) << r.err << r.out;

    std::vector<std::string> picked;
    int shapesChosen = 0, baseCoats = 0, stencils = 0, good = 0, bad = 0, levels = 0, lastStencilNumber = 0;
    double lastConfirm = 0.0, finish = 0.0;
    std::ifstream in(trace);
    for (std::string text; std::getline(in, text);) {
        const auto line = nlohmann::json::parse(text);
        const std::string e = line["event"];
        if (e == "OnPaintColorChanged" && (picked.empty() || picked.back() != line["args"][2])) picked.push_back(line["args"][2]);
        shapesChosen += e == "OnNailShapeChanged";
        baseCoats += e == "OnBasePaintCompleted";
        if (e == "OnStencilCompleted") {
            ++stencils;
            lastStencilNumber = line["args"][0];
            lastConfirm = line["time"];
        }
        if (e == "OnActivityCompleted" && line["args"][0] == "NailArtStencil") finish = line["time"];
        if (e == "PlayFaceExpression" && line["args"][1] == "NailBrush") (line["args"][0] ? good : bad)++;
        levels += e == "OnLevelComplete";
    }
    EXPECT_EQ(shapesChosen, withShapeChoice ? 1 : 0);
    EXPECT_EQ(baseCoats, 1) << "the base coat is painted on the nails the customer has at that point";
    EXPECT_EQ(stencils, static_cast<int>(colours.size()) - 1) << "one confirmation per stencil";
    EXPECT_EQ(lastStencilNumber, static_cast<int>(colours.size())) << "base coat included in the count";
    EXPECT_NEAR(finish - lastConfirm, 2.5, 0.05) << "the level ends 2.5 s after the last stencil";
    EXPECT_EQ(picked, colours) << "the base colour, then each stencil's colour, in order";
    EXPECT_GT(good, 0);
    EXPECT_EQ(bad, 0) << "the right colour every time";
    EXPECT_EQ(levels, 1);
}

TEST(NailArtAutoplay, TheFirstNailArtCustomerIsServedStencilByStencilInTheColoursOfHerDesign) {
    ServeTheFirstNailArtCustomer(false);
}

// Her nails are swapped for the chosen shape before the base coat: the new nails take the paint.
TEST(NailArtAutoplay, ANailArtCustomerWhoFirstChoosesAShapeIsServedToTheEnd) { ServeTheFirstNailArtCustomer(true); }

}  // namespace
