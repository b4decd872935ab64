// The nail-shape catalogue: stored records, lookups and the draws behind requested shapes.
#include <map>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "nail_model/nail_art_state_manager.h"
#include "platform/engine.h"
#include "platform/log/log.h"
#include "platform/random/random.h"
#include "platform/store/preference_store.h"

namespace nail_model_test {
namespace {

using NailArt::NailArtData;
using NailArt::NailArtState;
using NailArt::NailArtStateManager;

// Turns pairs of identifier and unlocked flag into catalogue entries. The thumbnail name is
// derived from the identifier, so "Square" gets "SquareThumb", and the prefab is left for a test
// to set.
std::vector<GameLoop::ShapeContentEntry> Shapes(const std::vector<std::pair<std::string, bool>>& shapes) {
    std::vector<GameLoop::ShapeContentEntry> out;
    for (const auto& [id, unlocked] : shapes) {
        GameLoop::ShapeContentEntry entry;
        entry.Identifier = id;
        entry.isUnlocked = unlocked;
        entry.thumbnail = id + "Thumb";
        out.push_back(entry);
    }
    return out;
}

class ShapeCatalogueTest : public ::testing::Test {
protected:
    // A manager over a catalogue built from `shapes`, started (so its records are loaded).
    NailArtStateManager* StartedManager(const std::vector<GameLoop::ShapeContentEntry>& shapes) {
        np::GameObject& object = engine.CreateObject("Shapes");
        auto* manager = object.AddComponent<NailArtStateManager>();
        // The catalogue must be in place before the first frame, because that frame starts the
        // manager and loads the stored records into it. A test that needs a stored record has to
        // write it before calling this helper.
        manager->nailArtState = NailArtState::FromContent(shapes);
        engine.Frame(1.0 / 60.0);
        return manager;
    }
    // Parsing throws on text that is not valid JSON, so this suits only records expected to be
    // readable. The damaged-record test compares the raw string instead.
    nlohmann::json Stored(const std::string& key) { return nlohmann::json::parse(engine.prefs().GetString(key)); }

    np::Engine engine;
    // Two shapes are unlocked and two locked, so draws of either kind have a choice. The order
    // matters to the lookup test, which changes entry 3, Stiletto.
    const std::vector<GameLoop::ShapeContentEntry> content =
        Shapes({{"Simple", true}, {"Square", false}, {"Squoval", true}, {"Stiletto", false}});
};

TEST_F(ShapeCatalogueTest, StartWritesEveryAuthoredRecordUnderItsIdentifier) {
    StartedManager(content);
    for (const auto& entry : content) {
        ASSERT_TRUE(engine.prefs().HasKey(entry.Identifier)) << entry.Identifier;
        // The whole object is compared, so an extra or missing field in the stored record fails as
        // well as a wrong value.
        EXPECT_EQ(Stored(entry.Identifier),
                  (nlohmann::json{{"Identifier", entry.Identifier},
                                  {"isUnlocked", entry.isUnlocked},
                                  {"thumbnail", entry.thumbnail}}));
    }
}

TEST_F(ShapeCatalogueTest, StoredRecordWinsOverTheAuthoredOne) {
    engine.prefs().SetString("Square", R"({"Identifier":"Square","isUnlocked":true,"thumbnail":"SquareThumb"})");
    NailArtStateManager* manager = StartedManager(content);
    EXPECT_TRUE(manager->GetSpecificNail("Square")->IsUnlocked());
    // Stiletto has no stored record, so its authored locked state stands.
    EXPECT_FALSE(manager->GetSpecificNail("Stiletto")->IsUnlocked());
}

TEST_F(ShapeCatalogueTest, UnlockIsSavedAtOnceAndReadBackByTheNextCatalogue) {
    NailArtStateManager* first = StartedManager(content);
    first->GetSpecificNail("Stiletto")->SetIsUnlocked(true);
    // No frame runs between the unlock and this read, so the setter itself must write to the
    // store.
    EXPECT_EQ(Stored("Stiletto")["isUnlocked"], true);

    // A second manager in the same engine shares the preference store but gets a fresh catalogue,
    // so an unlocked Stiletto can only have come from the saved record.
    NailArtStateManager* next = StartedManager(content);  // authored Stiletto is still locked
    EXPECT_TRUE(next->GetSpecificNail("Stiletto")->IsUnlocked());
    EXPECT_FALSE(next->GetSpecificNail("Square")->IsUnlocked());
}

TEST_F(ShapeCatalogueTest, UnreadableRecordIsReportedKeptInTheStoreAndTheAuthoredValuesStay) {
    // The text lacks its closing brace and also gives the flag as a string, so it cannot be read
    // as a record.
    const std::string damaged = R"({"Identifier":"Simple","isUnlocked":"yes")";
    engine.prefs().SetString("Simple", damaged);
    np::LogCapture log;
    NailArtStateManager* manager = StartedManager(content);
    EXPECT_TRUE(log.Contains(np::LogLevel::Error, "Shape record \"Simple\""));
    EXPECT_TRUE(manager->GetSpecificNail("Simple")->IsUnlocked());
    // Starting normally writes records back. A damaged one must be left as it was, or its contents
    // would be lost.
    EXPECT_EQ(engine.prefs().GetString("Simple"), damaged);
}

TEST_F(ShapeCatalogueTest, StoredRecordCannotRenameTheShape) {
    engine.prefs().SetString("Square", R"({"Identifier":"Round","isUnlocked":true})");
    NailArtStateManager* manager = StartedManager(content);
    ASSERT_NE(manager->GetSpecificNail("Square"), nullptr);
    // The rest of the record is still applied: only the identifier is ignored, as the catalogue
    // entry's own identifier is the key to the store.
    EXPECT_TRUE(manager->GetSpecificNail("Square")->IsUnlocked());
    EXPECT_EQ(manager->GetSpecificNail("Round"), nullptr);
}

TEST_F(ShapeCatalogueTest, UsedUnlockedFlagIsPersisted) {
    NailArtStateManager* manager = StartedManager(content);
    // With nothing stored yet, the flag reads as 0.
    EXPECT_EQ(manager->usedUnlockedNailShape(), 0);
    manager->SetUsedUnlockedNailShape(1);
    EXPECT_EQ(engine.prefs().GetInt("used_unlocked_nail_shape"), 1);
    EXPECT_EQ(manager->usedUnlockedNailShape(), 1);
}

TEST_F(ShapeCatalogueTest, LookupsFindTheFirstMatchOrNone) {
    np::ObjectTemplate stiletto{"StilettoNailSet", nullptr};
    // The shared content is const, so the prefab is set on a copy. The template lives on the stack
    // and is compared by address, so the lookup must return the very object it was given.
    auto shapes = content;
    shapes[3].nail3DPrefab = &stiletto;
    NailArtStateManager* manager = StartedManager(shapes);
    EXPECT_EQ(manager->GetNailArtPrefabById("Stiletto"), &stiletto);
    EXPECT_EQ(manager->GetNailArtImageById("Squoval"), std::optional<std::string>("SquovalThumb"));
    EXPECT_EQ(manager->GetSpecificNail("Squoval")->Identifier, "Squoval");
    EXPECT_EQ(manager->GetNailArtPrefabById("Coffin"), nullptr);
    EXPECT_EQ(manager->GetNailArtImageById("Coffin"), std::nullopt);
    EXPECT_EQ(manager->GetSpecificNail("Coffin"), nullptr);
}

// --- Draws ----------------------------------------------------------------------------------

TEST_F(ShapeCatalogueTest, DrawsStayWithinTheWantedKindAndCoverItEvenly) {
    NailArtStateManager* manager = StartedManager(content);
    engine.random().InitState(99);
    std::map<std::string, int> unlocked, locked;
    // With two shapes of each kind, an even draw gives about 1000 apiece. The standard deviation
    // over 2000 draws is about 22, so the margin of 150 is wide enough for chance yet still
    // catches a clear bias.
    for (int i = 0; i < 2000; ++i) {
        NailArtData* u = manager->GetRandomUnlockedNail();
        NailArtData* l = manager->GetRandomLockedNail();
        ASSERT_TRUE(u && l);
        EXPECT_TRUE(u->IsUnlocked());
        EXPECT_FALSE(l->IsUnlocked());
        ++unlocked[u->Identifier];
        ++locked[l->Identifier];
    }
    // A key appears in the map only once its shape is drawn, so a size of two means both shapes of
    // that kind came up.
    ASSERT_EQ(unlocked.size(), 2u);
    ASSERT_EQ(locked.size(), 2u);
    for (const auto& [id, n] : unlocked) EXPECT_NEAR(n, 1000, 150) << id;
    for (const auto& [id, n] : locked) EXPECT_NEAR(n, 1000, 150) << id;
}

TEST_F(ShapeCatalogueTest, SameSeedSameDraws) {
    NailArtStateManager* manager = StartedManager(content);
    auto run = [&] {
        // Seeding inside the lambda puts both runs at the same starting point. Seeded once
        // outside, the second run would carry on from where the first ended.
        engine.random().InitState(7);
        std::vector<std::string> ids;
        for (int i = 0; i < 20; ++i) ids.push_back(manager->GetRandomNail()->Identifier);
        return ids;
    };
    EXPECT_EQ(run(), run());
}

struct NoneOfKindCase {
    const char* name;
    bool allUnlocked;
    bool askLocked;
};

class ShapeDrawWithoutKind : public ShapeCatalogueTest, public ::testing::WithParamInterface<NoneOfKindCase> {};

TEST_P(ShapeDrawWithoutKind, GivesNoneAndSaysWhy) {
    const NoneOfKindCase& c = GetParam();
    NailArtStateManager* manager =
        StartedManager(Shapes({{"Simple", c.allUnlocked}, {"Square", c.allUnlocked}}));
    // Both shapes share one state, so a locked nail exists exactly when they are not unlocked.
    EXPECT_EQ(manager->CheckIfHasLockedNail(), !c.allUnlocked);
    // Capturing begins after the manager has started, so the message checked below comes from the
    // draw and not from loading.
    np::LogCapture log;
    NailArtData* drawn = c.askLocked ? manager->GetRandomLockedNail() : manager->GetRandomUnlockedNail();
    EXPECT_EQ(drawn, nullptr);
    EXPECT_TRUE(log.Contains(np::LogLevel::Error, c.askLocked ? "random locked nail shape" : "random unlocked nail shape"));
}

INSTANTIATE_TEST_SUITE_P(NailArt, ShapeDrawWithoutKind,
                         ::testing::Values(NoneOfKindCase{"LockedWhenAllUnlocked", true, true},
                                           NoneOfKindCase{"UnlockedWhenAllLocked", false, false}),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(ShapeCatalogueTest, EmptyCatalogueDrawsNothing) {
    NailArtStateManager* manager = StartedManager({});
    for (auto draw : {&NailArtStateManager::GetRandomNail, &NailArtStateManager::GetRandomUnlockedNail,
                      &NailArtStateManager::GetRandomLockedNail}) {
        // A new capture on each pass makes each of the three draws log its own error, so one
        // cannot pass on a message left by another.
        np::LogCapture log;
        EXPECT_EQ((manager->*draw)(), nullptr);
        EXPECT_TRUE(log.Contains(np::LogLevel::Error, "Cannot select a random item from an empty list"));
    }
    EXPECT_FALSE(manager->CheckIfHasLockedNail());
}

TEST_F(ShapeCatalogueTest, ManagerWithoutCatalogueReportsInsteadOfCrashing) {
    np::LogCapture log;
    NailArtStateManager* manager = StartedManager({});
    // The catalogue is removed only after the start, so the draw and the lookup themselves must
    // cope with its absence.
    manager->nailArtState.reset();
    EXPECT_EQ(manager->GetRandomNail(), nullptr);
    EXPECT_EQ(manager->GetNailArtPrefabById("Simple"), nullptr);
    EXPECT_TRUE(log.Contains(np::LogLevel::Error, "no shape catalogue"));
}

}  // namespace
}  // namespace nail_model_test
