// The colour catalogue: stored records, looks, persisted flags and the draws behind requests.
#include <map>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "nail_model/color_data_manager.h"
#include "nail_model/color_store_data.h"
#include "platform/engine.h"
#include "platform/log/log.h"
#include "platform/random/random.h"
#include "platform/store/preference_store.h"

namespace nail_model_test {
namespace {

using Enums::ColorID;
using NailArt::ColorStoreData;
using NailArt::NailColorsData;

// Texture and sprite names are built from the colour's own name, so a test can predict them:
// Gloss_Teal gives Gloss_TealPreview, Gloss_TealPaint and Gloss_TealButton. The colour parts are
// 1/2, 1/4 and 1/8, which a float holds exactly, so they can be compared with == after a trip
// through JSON.
GameLoop::ColorContentEntry Entry(ColorID id, bool unlocked) {
    GameLoop::ColorContentEntry e;
    e.colorId = id;
    e.isUnlocked = unlocked;
    e.nailPolishColor = {0.5f, 0.25f, 0.125f, 1.0f};
    e.previewSpr = Enums::EnumName(id) + "Preview";
    e.nailPolishTexture = Enums::EnumName(id) + "Paint";
    e.nailPaintThumbnail = Enums::EnumName(id) + "Button";
    return e;
}

class ColorCatalogueTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each paint texture has to be in the library before a catalogue is built, or building it
        // reports an error and leaves that colour without a texture.
        for (const auto& e : content) textures.Create(e.nailPolishTexture, 1, 1);
    }
    // Builds from the authored entries alone. Use Loaded when the stored records should take part.
    std::unique_ptr<ColorStoreData> Catalogue(const std::vector<GameLoop::ColorContentEntry>& entries) {
        return ColorStoreData::FromContent(entries, &textures);
    }
    std::unique_ptr<ColorStoreData> Loaded(const std::vector<GameLoop::ColorContentEntry>& entries) {
        auto catalogue = Catalogue(entries);
        catalogue->LoadDataOfEveryColor();
        return catalogue;
    }
    // The presence of this key decides which side wins on load: without it the authored entries
    // overwrite the store, with it the stored records overrule the entries.
    void RecordALevel() { engine.prefs().SetString("Level", R"({"currentLevel":2})"); }
    // The parser throws on text that is not valid JSON, so ask only for keys known to hold a whole
    // record.
    nlohmann::json Stored(const std::string& key) { return nlohmann::json::parse(engine.prefs().GetString(key)); }

    // Catalogues are not handed this engine, yet they read and write its preferences and draw from
    // its random generator. That is why the tests prepare and inspect both through it.
    np::Engine engine;
    np::TextureLibrary textures;
    // Three colours are unlocked and three locked. The draw tests rely on this split for their
    // expected counts.
    const std::vector<GameLoop::ColorContentEntry> content = {
        Entry(ColorID::Gloss_Red, true),       Entry(ColorID::Gloss_Teal, true),  Entry(ColorID::Glitter_Blue, true),
        Entry(ColorID::Pattern_Pink, false),   Entry(ColorID::Gradient_Red, false), Entry(ColorID::Gloss_Black, false),
    };
};

TEST_F(ColorCatalogueTest, RecordIsStoredUnderTheColourNameWithItsFields) {
    // The returned catalogue is dropped at once. The records are already in the store by then,
    // because a load with no level recorded writes out every entry.
    Loaded(content);
    ASSERT_TRUE(engine.prefs().HasKey("Gloss_Teal"));
    const nlohmann::json record = Stored("Gloss_Teal");
    // The id is stored as its number, while the key of the record is the colour's name.
    EXPECT_EQ(record["colorId"], 21);
    EXPECT_EQ(record["nailPolishColor"], (nlohmann::json{{"r", 0.5}, {"g", 0.25}, {"b", 0.125}, {"a", 1.0}}));
    EXPECT_EQ(record["previewSpr"], "Gloss_TealPreview");
    EXPECT_EQ(record["isUnlocked"], true);
}

struct LoadCase {
    const char* name;
    bool levelRecorded;
    bool recordStored;        // a stored record that unlocks Pattern_Pink
    bool unlockedAfterLoad;
    bool recordAfterLoad;     // the store then holds a record for Pattern_Pink
    bool storedUnlockedAfterLoad;
};

class ColorLoad : public ColorCatalogueTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(ColorLoad, DecidesOnTheLevelKey) {
    const LoadCase& c = GetParam();
    // The level key and the record must both be in place before Loaded, which makes its decision
    // during the load.
    if (c.levelRecorded) RecordALevel();
    if (c.recordStored) {
        // The stored colour differs from the authored one, so the last check can tell which side
        // the values came from.
        engine.prefs().SetString(
            "Pattern_Pink",
            R"({"colorId":19,"nailPolishColor":{"r":1,"g":0,"b":1,"a":1},"previewSpr":"Stored","isUnlocked":true})");
    }
    auto catalogue = Loaded(content);
    NailColorsData* pink = catalogue->GetSpecificColor(ColorID::Pattern_Pink);
    ASSERT_NE(pink, nullptr);
    EXPECT_EQ(pink->IsUnlocked(), c.unlockedAfterLoad);
    EXPECT_EQ(engine.prefs().HasKey("Pattern_Pink"), c.recordAfterLoad);
    // Without a record there is nothing to parse, so the stored flag is compared only where one is
    // expected.
    if (c.recordAfterLoad) {
        EXPECT_EQ(Stored("Pattern_Pink")["isUnlocked"], c.storedUnlockedAfterLoad);
    }
    if (c.unlockedAfterLoad) {
        EXPECT_EQ(pink->nailPolishColor, (np::Color{1, 0, 1, 1}));
    }
}

// The second row shows the overwriting: a stored unlock with no level recorded is replaced by the
// authored locked state. In the last row the load writes no record for the missing colour, so its
// storedUnlockedAfterLoad is not looked at.
INSTANTIATE_TEST_SUITE_P(
    NailArt, ColorLoad,
    ::testing::Values(
        // Before any level the authored catalogue is the factory default and is written out.
        LoadCase{"NoLevelNoRecord", false, false, false, true, false},
        LoadCase{"NoLevelWithRecord", false, true, false, true, false},
        // From the first level on the store holds the player's state.
        LoadCase{"LevelWithRecord", true, true, true, true, true},
        // A colour added after the first level keeps its authored values.
        LoadCase{"LevelNoRecord", true, false, false, false, false}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(ColorCatalogueTest, UnlockIsSavedAtOnceAndSurvivesARestart) {
    auto first = Loaded(content);
    // The order matters: the first load ran without a level and wrote the authored records, and
    // the next load finds the level and reads them back.
    RecordALevel();
    first->GetSpecificColor(ColorID::Gloss_Black)->SetIsUnlocked(true);
    EXPECT_EQ(Stored("Gloss_Black")["isUnlocked"], true);

    // The authored entries still say that Gloss_Black is locked, so an unlocked state here can
    // only come from the store.
    auto next = Loaded(content);
    EXPECT_TRUE(next->GetSpecificColor(ColorID::Gloss_Black)->IsUnlocked());
    EXPECT_FALSE(next->GetSpecificColor(ColorID::Pattern_Pink)->IsUnlocked());
}

TEST_F(ColorCatalogueTest, ColourAddedLaterKeepsItsAuthoredValues) {
    // This load leaves records for the original six colours and none for the one added below.
    Loaded(content);
    RecordALevel();
    auto extended = content;
    auto added = Entry(ColorID::Glitter_Orange, true);
    added.nailPolishColor = {0.9f, 0.4f, 0.1f, 1.0f};
    extended.push_back(added);
    auto catalogue = Loaded(extended);
    NailColorsData* orange = catalogue->GetSpecificColor(ColorID::Glitter_Orange);
    ASSERT_NE(orange, nullptr);
    EXPECT_TRUE(orange->IsUnlocked());
    EXPECT_EQ(orange->nailPolishColor, added.nailPolishColor);
    EXPECT_EQ(orange->previewSpr, "Glitter_OrangePreview");
}

TEST_F(ColorCatalogueTest, UnreadableRecordIsReportedKeptInTheStoreAndTheAuthoredValuesStay) {
    RecordALevel();
    // The text breaks off after "isUnlocked": and so cannot be parsed.
    const std::string damaged = R"({"colorId":2,"isUnlocked":)";
    engine.prefs().SetString("Gloss_Red", damaged);
    np::LogCapture log;
    auto catalogue = Loaded(content);
    EXPECT_TRUE(log.Contains(np::LogLevel::Error, "Colour record \"Gloss_Red\""));
    EXPECT_TRUE(catalogue->GetSpecificColor(ColorID::Gloss_Red)->IsUnlocked());
    // The damaged text must survive the load unchanged instead of being replaced by the authored
    // record.
    EXPECT_EQ(engine.prefs().GetString("Gloss_Red"), damaged);
}

TEST_F(ColorCatalogueTest, StoredNumberCannotTurnAColourIntoAnother) {
    RecordALevel();
    // This record is valid but carries another colour's number. The load finds it by its key and
    // takes the locked flag from it, but not the id; otherwise the lookup of Gloss_Red would no
    // longer find this entry.
    engine.prefs().SetString("Gloss_Red", R"({"colorId":9,"isUnlocked":false})");
    auto catalogue = Loaded(content);
    ASSERT_NE(catalogue->GetSpecificColor(ColorID::Gloss_Red), nullptr);
    EXPECT_FALSE(catalogue->GetSpecificColor(ColorID::Gloss_Red)->IsUnlocked());
    EXPECT_EQ(catalogue->GetSpecificColor(ColorID::Gloss_Red)->colorId, ColorID::Gloss_Red);
}

TEST_F(ColorCatalogueTest, RequestFlagsArePersisted) {
    auto catalogue = Catalogue(content);
    EXPECT_EQ(catalogue->usedUnlockedNailPolishColor(), 0);
    EXPECT_EQ(catalogue->firstNailPolishLevel(), 0);
    catalogue->SetUsedUnlockedNailPolishColor(1);
    catalogue->SetFirstNailPolishLevel(1);
    EXPECT_EQ(engine.prefs().GetInt("used_unlocked_nail_polish_color"), 1);
    EXPECT_EQ(engine.prefs().GetInt("first_nail_polish_level"), 1);
    // A second catalogue sees the value without loading any colour records, so the flags go
    // through the preferences and not through the catalogue object.
    EXPECT_EQ(Catalogue(content)->firstNailPolishLevel(), 1);
}

// --- Looks and lookups ----------------------------------------------------------------------

TEST_F(ColorCatalogueTest, LooksComeFromTheFirstHandlerOfTheIdOrNone) {
    auto catalogue = Catalogue(content);
    const NailArt::ColorRefData& refs = *catalogue->colorRef;
    ASSERT_NE(refs.GetNailPaintFromId(ColorID::Gloss_Teal), nullptr);
    EXPECT_EQ(refs.GetNailPaintFromId(ColorID::Gloss_Teal), textures.Find("Gloss_TealPaint"));
    EXPECT_EQ(refs.GetNailPaintSpriteFromId(ColorID::Gloss_Teal), std::optional<std::string>("Gloss_TealButton"));
    // Gloss_Green is a real colour that this content leaves out, and None is no colour at all.
    // Both give an empty answer and no substitute look.
    for (ColorID unknown : {ColorID::Gloss_Green, ColorID::None}) {
        EXPECT_EQ(refs.GetNailPaintFromId(unknown), nullptr);
        EXPECT_EQ(refs.GetNailPaintSpriteFromId(unknown), std::nullopt);
        EXPECT_EQ(catalogue->GetSpecificColor(unknown), nullptr);
    }
}

TEST_F(ColorCatalogueTest, PaintTextureMissingFromTheLibraryIsReported) {
    np::TextureLibrary empty;
    np::LogCapture log;
    auto catalogue = ColorStoreData::FromContent({Entry(ColorID::Gloss_Cyan, true)}, &empty);
    EXPECT_TRUE(log.Contains(np::LogLevel::Error, "\"Gloss_CyanPaint\""));
    // The entry is kept although its texture is missing: the paint is null, while the thumbnail
    // name is still served.
    EXPECT_EQ(catalogue->colorRef->GetNailPaintFromId(ColorID::Gloss_Cyan), nullptr);
    EXPECT_EQ(catalogue->colorRef->GetNailPaintSpriteFromId(ColorID::Gloss_Cyan),
              std::optional<std::string>("Gloss_CyanButton"));
}

TEST_F(ColorCatalogueTest, ManagerSharesOneCatalogueAndRemembersTheBaseColour) {
    auto* manager = engine.CreateObject("Colours").AddComponent<NailArt::ColorDataManager>();
    std::shared_ptr<ColorStoreData> catalogue = Catalogue(content);
    manager->UseCatalogue(catalogue);
    // The manager points to the catalogue's own look table and does not make a copy.
    EXPECT_EQ(manager->colorRefData, catalogue->colorRef);
    EXPECT_EQ(manager->GetCurrentBasePaint(), nullptr);
    NailColorsData* teal = catalogue->GetSpecificColor(ColorID::Gloss_Teal);
    manager->SetCurrentSelectedBasePaint(teal);
    EXPECT_EQ(manager->GetCurrentBasePaint(), teal);
}

// --- Draws ----------------------------------------------------------------------------------

TEST_F(ColorCatalogueTest, DrawsStayWithinTheWantedKindAndCoverItEvenly) {
    auto catalogue = Catalogue(content);
    // A fixed seed gives the same counts on every run, so the tolerances below cannot fail by
    // chance now and then.
    engine.random().InitState(2024);
    std::map<ColorID, int> unlocked, locked, any;
    for (int i = 0; i < 3000; ++i) {
        NailColorsData* u = catalogue->GetRandomUnlockedColor();
        NailColorsData* l = catalogue->GetRandomLockedColor();
        NailColorsData* a = catalogue->GetRandomColor();
        // Stops the test before a null draw is dereferenced.
        ASSERT_TRUE(u && l && a);
        EXPECT_TRUE(u->IsUnlocked());
        EXPECT_FALSE(l->IsUnlocked());
        ++unlocked[u->colorId];
        ++locked[l->colorId];
        ++any[a->colorId];
    }
    // A colour that is never drawn has no entry in the map, so the loops below would pass over it.
    // The sizes prove that each expected colour came up.
    ASSERT_EQ(unlocked.size(), 3u);
    ASSERT_EQ(locked.size(), 3u);
    ASSERT_EQ(any.size(), 6u);
    // 3000 draws over three colours average 1000 each with a standard deviation of about 26, and
    // over six colours 500 with about 20. Both tolerances are more than five deviations wide.
    for (const auto& [id, n] : unlocked) EXPECT_NEAR(n, 1000, 150) << Enums::EnumName(id);
    for (const auto& [id, n] : locked) EXPECT_NEAR(n, 1000, 150) << Enums::EnumName(id);
    for (const auto& [id, n] : any) EXPECT_NEAR(n, 500, 110) << Enums::EnumName(id);
}

TEST_F(ColorCatalogueTest, SameSeedSameDraws) {
    auto catalogue = Catalogue(content);
    auto run = [&] {
        // Each run sets the seed again; otherwise the second run would go on from where the first
        // one stopped.
        engine.random().InitState(31);
        std::vector<ColorID> ids;
        for (int i = 0; i < 20; ++i) ids.push_back(catalogue->GetRandomUnlockedColor()->colorId);
        return ids;
    };
    EXPECT_EQ(run(), run());
}

struct ColorNoneOfKindCase {
    const char* name;
    bool allUnlocked;
    bool askLocked;
};

class ColorDrawWithoutKind : public ColorCatalogueTest, public ::testing::WithParamInterface<ColorNoneOfKindCase> {};

TEST_P(ColorDrawWithoutKind, GivesNoneAndSaysWhy) {
    const ColorNoneOfKindCase& c = GetParam();
    // Both entries get the same flag, so one kind is missing altogether, and each case asks for
    // exactly that kind.
    auto catalogue = Catalogue({Entry(ColorID::Gloss_Red, c.allUnlocked), Entry(ColorID::Gloss_Blue, c.allUnlocked)});
    EXPECT_EQ(catalogue->CheckIfHasLockedColor(), !c.allUnlocked);
    np::LogCapture log;
    NailColorsData* drawn = c.askLocked ? catalogue->GetRandomLockedColor() : catalogue->GetRandomUnlockedColor();
    EXPECT_EQ(drawn, nullptr);
    EXPECT_TRUE(log.Contains(np::LogLevel::Error, c.askLocked ? "random locked colour" : "random unlocked colour"));
}

INSTANTIATE_TEST_SUITE_P(NailArt, ColorDrawWithoutKind,
                         ::testing::Values(ColorNoneOfKindCase{"LockedWhenAllUnlocked", true, true},
                                           ColorNoneOfKindCase{"UnlockedWhenAllLocked", false, false}),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(ColorCatalogueTest, EmptyCatalogueDrawsNothing) {
    auto catalogue = Catalogue({});
    for (auto draw : {&ColorStoreData::GetRandomColor, &ColorStoreData::GetRandomUnlockedColor,
                      &ColorStoreData::GetRandomLockedColor}) {
        // Each of the three draws gets its own capture, so each has to log the message itself.
        np::LogCapture log;
        EXPECT_EQ(((*catalogue).*draw)(), nullptr);
        EXPECT_TRUE(log.Contains(np::LogLevel::Error, "Cannot select a random item from an empty list"));
    }
    EXPECT_FALSE(catalogue->CheckIfHasLockedColor());
}

}  // namespace
}  // namespace nail_model_test
