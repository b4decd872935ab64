// The stencil models are assembled from their sources by the developer command; the committed
// recipes are what it writes, and every generated stencil has the layout the game relies on.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "nail_model/automatic_nail_art_generation.h"

namespace {

using NailArt::AutomaticNailArtGeneration;

// A file that cannot be opened yields an empty string here rather than an error; the sources then
// fail to parse, and the recipes fail the comparison.
std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(AutomaticNailArtGeneration, TheCommittedStencilRecipesAreWhatTheSourcesGenerate) {
    const std::string dir = NP_SOURCE_CONTENT_DIR;
    const auto generator = AutomaticNailArtGeneration::FromSources(nlohmann::json::parse(Read(dir + "/stencil_patterns.json")));
    // The comparison is on text, so key order, indentation and the final line end count as much as
    // the values.
    EXPECT_EQ(generator.CreateNailArtPrefabText(), Read(dir + "/models/stencils.json"))
        << "run np-generate-stencils content/stencil_patterns.json content/models/stencils.json";
}

TEST(AutomaticNailArtGeneration, EachPatternBecomesACopyOfTheSampleWithItsOpenAreaAndSheet) {
    // In these initialiser lists, pairs that each begin with a string become an object and other
    // lists an array; the extra braces around the pattern and the motif make each an array of one
    // object.
    const nlohmann::json sources = {
        {"sheet", {{"size", {0.5, 0.62}}, {"origin", {-0.25, -0.1}}, {"texture", 64}}},
        {"patterns",
         {{{"name", "Moon"}, {"color", "#FFFFFF"}, {"pattern", "#EEEEEE"},
           {"motifs", {{{"motif", "circle"}, {"center", {0.0, 0.2}}, {"radius", 0.1}}}}}}}};
    const nlohmann::json out = AutomaticNailArtGeneration::FromSources(sources).CreateNailArtPrefab();
    const auto& model = out["models"]["Stencil.Moon"];
    EXPECT_EQ(model["extends"], "Stencil.Base");
    EXPECT_EQ(model["vars"]["sheet"], "Tex.Stencil.Moon");
    EXPECT_EQ(out["textures"]["Tex.Stencil.Moon"]["motifs"], model["vars"]["motifs"]) << "the sheet's holes are the open area";
    const auto& children = out["models"]["Stencil.Base"]["children"];
    // Fatal on a mismatch, because the lines below index both children.
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[0]["name"], "Negative");
    EXPECT_EQ(children[1]["name"], "Positive");
    EXPECT_EQ(children[1]["children"][0]["name"], "PositiveSheet");
}

TEST(AutomaticNailArtGeneration, MistakesInTheSourcesNameWhereTheyAre) {
    // Each case pairs a source text with a piece of the message it must cause. The paths start at
    // the root $, so $.patterns[1].name points at the second pattern, the one that repeats the
    // name A.
    const struct {
        const char* sources;
        const char* where;
    } cases[] = {
        {R"({"patterns": []})", "$: missing \"sheet\""},
        {R"({"sheet": {"size": [1, 1], "origin": [0, 0], "texture": 8}, "patterns": []})", "$.patterns"},
        {R"({"sheet": {"size": [1, 1], "origin": [0, 0], "texture": 8}, "patterns": [{"name": "A", "color": "#FFF", "pattern": "#EEE"}]})",
         "$.patterns[0]: missing \"motifs\""},
        {R"({"sheet": {"size": [1, 1], "origin": [0, 0], "texture": 8}, "patterns": [
            {"name": "A", "color": "#FFF", "pattern": "#EEE", "motifs": [{"motif": "star"}]},
            {"name": "A", "color": "#FFF", "pattern": "#EEE", "motifs": [{"motif": "star"}]}]})",
         "$.patterns[1].name: \"A\" twice"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sources);
        // Parse errors of the JSON library do not derive from std::runtime_error, so a malformed
        // case text escapes the handler and fails the test instead of passing as a refused source.
        try {
            AutomaticNailArtGeneration::FromSources(nlohmann::json::parse(c.sources));
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.where), std::string::npos) << e.what();
        }
    }
}

}  // namespace
