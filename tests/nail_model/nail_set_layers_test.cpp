// The nail set's layer stack at level start, after a shape change, and for each activity.
#include <set>

#include <gtest/gtest.h>

#include "nail_model/nail_set_fixture.h"
#include "platform/log/log.h"

namespace nail_model_test {
namespace {

using A = ActivityType;
using L = NailLayer;

// Collapses entries into layers, so a layer counts as active as soon as one of its entries is.
// Tests that need to tell two entries of the same layer apart ask for them by index instead.
std::set<NailLayer> ActiveLayers(const BuiltNailSet& built) {
    std::set<NailLayer> out;
    for (const BuiltLayer& e : built.entries) {
        if (e.object->activeSelf()) out.insert(e.layer);
    }
    return out;
}

// Only used to make failed set comparisons readable.
std::string Names(const std::set<NailLayer>& layers) {
    std::string out;
    for (NailLayer l : layers) out += Enums::EnumName(l) + " ";
    return out;
}

// Compares by pointer, so a different texture with the same name does not count. An empty list of
// worn looks gives false.
bool IsWorn(const BuiltNailSet& built, const np::Texture* texture) {
    for (const auto& worn : built.nailSet->nailWornOffTexture) {
        if (worn.get() == texture) return true;
    }
    return false;
}

// --- Level start ---------------------------------------------------------------------------

struct LevelStartCase {
    // Becomes part of the generated test name, so it may hold only letters, digits and underscores
    // and must be unique within the suite.
    const char* name;
    // Handed over in this order with repeats kept, because a repeated removal changes the number
    // of draws.
    std::vector<A> activities;
    // The complete set of visible layers: a layer missing here must be hidden.
    std::set<L> visible;
    int wornDraws;  // also the number of OnWornOffTextureSelected raises
};

class LevelStart : public NailSetTest, public ::testing::WithParamInterface<LevelStartCase> {};

// The nail set is called directly after being built, with no frame run, so this step has to work
// before the component starts and without a texture library. Every entry begins active, which
// means the expected set mostly checks what gets switched off.
TEST_P(LevelStart, SwitchesLayersAndDrawsOneWornLookPerRemoval) {
    const LevelStartCase& c = GetParam();
    BuiltNailSet built = BuildNailSet(engine);
    // The raises happen inside the call below, so the recorder has to subscribe first.
    RecordWornOffRaises();
    std::vector<GameLoop::ToolData*> list;
    for (A a : c.activities) list.push_back(tools[a]);

    built.nailSet->CheckIfAnythingToDoForFirstTimeInNailSet(list);

    EXPECT_EQ(ActiveLayers(built), c.visible) << "visible: " << Names(ActiveLayers(built));
    // An assertion and not an expectation, because back() below must not be reached with an empty
    // vector.
    ASSERT_EQ(static_cast<int>(wornOffRaised.size()), c.wornDraws);
    if (c.wornDraws == 0) {
        EXPECT_EQ(built.BareNailTexture(), built.templateLook.get()) << "no removal: the authored look stays";
    } else {
        EXPECT_TRUE(IsWorn(built, built.BareNailTexture()));
        EXPECT_EQ(built.BareNailTexture(), wornOffRaised.back()) << "the last drawn look is the one shown";
        for (const np::Texture* raised : wornOffRaised) EXPECT_TRUE(IsWorn(built, raised));
        // One shared material: both nails of the bare layer show the drawn look.
        for (np::MeshRenderer* r : built.Entry(L::DummyNail).renderers)
            EXPECT_EQ(r->sharedMaterial()->mainTexture.get(), wornOffRaised.back());
    }
}

// EveryTreatment leaves the marking layer hidden although filing and cutting are listed, and no
// row shows the paintable base even when painting is listed. TwoRemovals expects two draws, one
// for each time the removal appears, while the visible layers are the same as for one removal.
INSTANTIATE_TEST_SUITE_P(
    NailSet, LevelStart,
    ::testing::Values(
        LevelStartCase{"PolishOnly", {A::NailPainting}, {L::DummyNail}, 0},
        LevelStartCase{"EmptyList", {}, {L::DummyNail}, 0},
        LevelStartCase{"NailArtActivities",
                       {A::NailArtBasePaint, A::NailArt_StencilSelection, A::NailArt_ShapeSelection},
                       {L::DummyNail},
                       0},
        LevelStartCase{"EveryTreatment",
                       {A::CuticleRemoving, A::NailFiling, A::NailCutting, A::NailPaintRemoving, A::NailPainting},
                       {L::DummyNail, L::CuticleLayer, L::FilingLayer, L::CuttingLayer, L::RemovableBase},
                       1},
        LevelStartCase{"RemovalOnly", {A::NailPaintRemoving}, {L::DummyNail, L::RemovableBase}, 1},
        LevelStartCase{"TwoRemovals",
                       {A::NailPaintRemoving, A::NailPainting, A::NailPaintRemoving},
                       {L::DummyNail, L::RemovableBase},
                       2}),
    [](const auto& tp) { return std::string(tp.param.name); });

// RecordWornOffRaises is left out on purpose: the event has no subscriber here, and the drawn look
// must still reach the bare nail's material.
TEST_F(NailSetTest, LevelStartWithoutListenersStillShowsAWornLook) {
    BuiltNailSet built = BuildNailSet(engine);
    built.nailSet->CheckIfAnythingToDoForFirstTimeInNailSet(tools.List({A::NailPaintRemoving}));
    EXPECT_TRUE(IsWorn(built, built.BareNailTexture()));
}

// SetUp seeds the engine's random generator with a fixed number. With 300 draws over three looks,
// about 100 each are expected. The bound of 60 is nearly five standard deviations lower, so it
// tolerates normal spread but catches a clearly skewed draw.
TEST_F(NailSetTest, WornLookDrawIsUniformOverTheAuthoredLooks) {
    BuiltNailSet built = BuildNailSet(engine);
    RecordWornOffRaises();
    for (int i = 0; i < 300; ++i)
        built.nailSet->CheckIfAnythingToDoForFirstTimeInNailSet(tools.List({A::NailPaintRemoving}));
    std::map<const np::Texture*, int> counts;
    for (const np::Texture* t : wornOffRaised) ++counts[t];
    // A look that was never drawn has no entry in the map, and the loop below would pass over it.
    // The size check catches that case.
    ASSERT_EQ(counts.size(), 3u) << "every worn look is drawn sometimes";
    for (const auto& [texture, count] : counts) EXPECT_GT(count, 60) << texture->name();
}

// With nothing to draw from, the error is logged and the texture stays, but the removable base
// must still be shown. The failed draw may not cut the layer switching short.
TEST_F(NailSetTest, EmptyWornLookListIsReportedAndTheNailKeepsItsLook) {
    NailSetRecipe recipe;
    recipe.wornTextures = 0;
    BuiltNailSet built = BuildNailSet(engine, recipe);
    np::LogCapture log;
    built.nailSet->CheckIfAnythingToDoForFirstTimeInNailSet(tools.List({A::NailPaintRemoving}));
    EXPECT_TRUE(log.Contains(np::LogLevel::Error, "nailWornOffTexture is empty"));
    EXPECT_EQ(built.BareNailTexture(), built.templateLook.get());
    EXPECT_TRUE(built.Active(L::RemovableBase));
}

// --- Shape change ---------------------------------------------------------------------------

struct ShapeChangeCase {
    const char* name;
    std::vector<A> activities;
    bool worn;  // the bare nail shows a worn look afterwards (else the clean one)
    // Number of OnWornOffTextureSelected raises, which is 0 for the rows that end with the clean
    // look.
    int wornDraws;
};

class ShapeChange : public NailSetTest, public ::testing::WithParamInterface<ShapeChangeCase> {};

// The order of the list decides the look. Cutting before the removal gives a worn look with one
// draw, while the same two activities reversed give the clean texture with no draw. Filing before
// the removal does not count as a reason for the worn look.
TEST_P(ShapeChange, WornLookReturnsOnlyWhenCuttingOrCuticlesComeBeforeTheLastRemoval) {
    const ShapeChangeCase& c = GetParam();
    BuiltNailSet built = BuildNailSet(engine);
    RecordWornOffRaises();
    std::vector<GameLoop::ToolData*> list;
    for (A a : c.activities) list.push_back(tools[a]);

    built.nailSet->RefreshNailSetAsPerActivities(list);

    EXPECT_EQ(static_cast<int>(wornOffRaised.size()), c.wornDraws);
    if (c.worn) {
        EXPECT_TRUE(IsWorn(built, built.BareNailTexture()));
    } else {
        EXPECT_EQ(built.BareNailTexture(), built.nailSet->nailCleanTexture.get());
    }
    // Every row lists a removal and none lists painting, so these four results hold for all of
    // them. The marks stay hidden even in the rows with cutting.
    EXPECT_TRUE(built.Active(L::RemovableBase));
    EXPECT_FALSE(built.Active(L::PaintableBase));
    EXPECT_FALSE(built.Active(L::MarkingLayer));
    EXPECT_TRUE(built.Active(L::DummyNail));
}

// In RemovalCuttingRemoval the cutting stands before the last removal, so the worn look returns.
// Two draws are expected, one per removal, which includes the removal that comes ahead of the
// cutting.
INSTANTIATE_TEST_SUITE_P(
    NailSet, ShapeChange,
    ::testing::Values(ShapeChangeCase{"CuttingThenRemoval", {A::NailCutting, A::NailPaintRemoving}, true, 1},
                      ShapeChangeCase{"RemovalThenCutting", {A::NailPaintRemoving, A::NailCutting}, false, 0},
                      ShapeChangeCase{"CuticlesThenRemoval", {A::CuticleRemoving, A::NailPaintRemoving}, true, 1},
                      ShapeChangeCase{"RemovalThenCuticles", {A::NailPaintRemoving, A::CuticleRemoving}, false, 0},
                      ShapeChangeCase{"FilingThenRemoval", {A::NailFiling, A::NailPaintRemoving}, false, 0},
                      ShapeChangeCase{"RemovalOnly", {A::NailPaintRemoving}, false, 0},
                      ShapeChangeCase{"RemovalCuttingRemoval",
                                      {A::NailPaintRemoving, A::NailCutting, A::NailPaintRemoving},
                                      true,
                                      2}),
    [](const auto& tp) { return std::string(tp.param.name); });

// Painting is in the list, yet the paintable base has to stay hidden after the refresh. Without a
// removal the bare nail gets neither the clean nor a worn texture and keeps the one it was built
// with.
TEST_F(NailSetTest, ShapeChangeSwitchesTheListedTreatmentLayers) {
    BuiltNailSet built = BuildNailSet(engine);
    built.nailSet->RefreshNailSetAsPerActivities(
        tools.List({A::CuticleRemoving, A::NailFiling, A::NailCutting, A::NailPainting}));
    EXPECT_EQ(ActiveLayers(built), (std::set<L>{L::DummyNail, L::CuticleLayer, L::FilingLayer, L::CuttingLayer}));
    EXPECT_EQ(built.BareNailTexture(), built.templateLook.get()) << "no removal: the look is not touched";
}

TEST_F(NailSetTest, NailArtLookShowsEveryBareAndPaintableEntryOnly) {
    NailSetRecipe recipe;
    recipe.layers.push_back(L::PaintableBase);
    recipe.layers.push_back(L::MarkingLayer);
    BuiltNailSet built = BuildNailSet(engine, recipe);
    built.nailSet->SetNailSetAccordingToNailArtLevel();
    // Checked entry by entry, because ActiveLayers would merge the two paintable entries and miss
    // one that stayed hidden.
    for (const BuiltLayer& e : built.entries) {
        EXPECT_EQ(e.object->activeSelf(), e.layer == L::DummyNail || e.layer == L::PaintableBase)
            << e.object->name();
    }
}

// The stack has two cuticle entries and no filing entry. Switching acts on index 0 and leaves
// index 1 visible throughout, and a request for the absent filing layer must pass without
// disturbing the others.
TEST_F(NailSetTest, SingleSwitchesActOnTheFirstEntryAndIgnoreMissingLayers) {
    NailSetRecipe recipe;
    recipe.layers = {L::DummyNail, L::CuticleLayer, L::CuticleLayer};
    BuiltNailSet built = BuildNailSet(engine, recipe);
    built.nailSet->TurnOffLayer(L::CuticleLayer);
    EXPECT_FALSE(built.Active(L::CuticleLayer, 0));
    EXPECT_TRUE(built.Active(L::CuticleLayer, 1));
    built.nailSet->TurnOffLayer(L::FilingLayer);  // not in this stack
    built.nailSet->TurnOnLayer(L::CuticleLayer);
    EXPECT_TRUE(built.Active(L::CuticleLayer, 0));
    EXPECT_TRUE(built.Active(L::DummyNail));
}

// --- Activity start -------------------------------------------------------------------------

struct ConfigureCase {
    A activity;
    L layerTurnedOn;        // DummyNail when the activity brings no layer of its own
    bool markingVisible;
    const char* markingTexture;  // expected marking look; "Previous" when it must stay
};

class Configure : public NailSetTest, public ::testing::WithParamInterface<ConfigureCase> {};

// Starts from a stack where only the bare nail is visible, apart from the marking layer, which is
// set to the opposite of the expected state. The set of active layers afterwards therefore shows
// exactly what the call switched.
TEST_P(Configure, TurnsOnTheActivityLayerAndSetsTheMarks) {
    const ConfigureCase& c = GetParam();
    // StartedNailSet also supplies the texture library, in which the marking textures named by the
    // filing and cutting tools are looked up.
    BuiltNailSet built = StartedNailSet();
    built.SetAllActive(false);
    built.Entry(L::DummyNail).object->SetActive(true);
    // Kept out of the texture library, so finding this name afterwards means that the marking
    // material was left alone.
    auto previous = std::make_shared<np::Texture>("Previous", 1, 1);
    const BuiltLayer& marking = built.Entry(L::MarkingLayer);
    marking.material->mainTexture = previous;
    marking.object->SetActive(!c.markingVisible);  // so a switch shows

    np::LogCapture log;
    built.nailSet->ConfigureNailSetForActivity(tools[c.activity], tools.List({c.activity}));

    EXPECT_TRUE(log.Contains(np::LogLevel::Debug, "configure = " + Enums::EnumName(c.activity)));
    // For activities that bring no layer, layerTurnedOn is DummyNail, and the set holds it just
    // once.
    std::set<L> expected{L::DummyNail, c.layerTurnedOn};
    if (c.markingVisible) expected.insert(L::MarkingLayer);
    EXPECT_EQ(ActiveLayers(built), expected) << "visible: " << Names(ActiveLayers(built));
    ASSERT_NE(marking.material->mainTexture, nullptr);
    EXPECT_EQ(marking.material->mainTexture->name(), c.markingTexture);
    EXPECT_FALSE(log.Contains(np::LogLevel::Error, ""));
}

// Only filing and cutting show the marks and give them a new texture. The other rows hide the
// marking layer but leave its texture in place.
INSTANTIATE_TEST_SUITE_P(
    NailSet, Configure,
    ::testing::Values(ConfigureCase{A::NailFiling, L::FilingLayer, true, "FilingMarks"},
                      ConfigureCase{A::NailCutting, L::CuttingLayer, true, "CuttingMarks"},
                      ConfigureCase{A::NailPainting, L::PaintableBase, false, "Previous"},
                      ConfigureCase{A::NailPaintRemoving, L::RemovableBase, false, "Previous"},
                      ConfigureCase{A::CuticleRemoving, L::CuticleLayer, false, "Previous"},
                      ConfigureCase{A::NailArt_ShapeSelection, L::DummyNail, false, "Previous"},
                      ConfigureCase{A::NailArt_StencilSelection, L::DummyNail, false, "Previous"}),
    [](const auto& tp) { return Enums::EnumName(tp.param.activity); });

class ConfigureWithoutMarkingRule : public NailSetTest, public ::testing::WithParamInterface<A> {};

// These activities have neither a marking texture nor a rule to hide the marks. The call is tried
// with the layer visible and with it hidden, so an unwanted switch in either direction is noticed.
TEST_P(ConfigureWithoutMarkingRule, LogsAnInvalidArgumentAndLeavesTheMarkingLayer) {
    BuiltNailSet built = StartedNailSet();
    auto previous = std::make_shared<np::Texture>("Previous", 1, 1);
    const BuiltLayer& marking = built.Entry(L::MarkingLayer);
    marking.material->mainTexture = previous;
    for (bool visible : {true, false}) {
        marking.object->SetActive(visible);
        // A new capture for each pass, so that the error from the first pass cannot satisfy the
        // checks of the second.
        np::LogCapture log;
        built.nailSet->AssignCorrectTextureToMarkingLayer(tools[GetParam()]);
        EXPECT_TRUE(log.Contains(np::LogLevel::Error, "invalid argument"));
        EXPECT_TRUE(log.Contains(np::LogLevel::Error, Enums::EnumName(GetParam())));
        EXPECT_EQ(marking.object->activeSelf(), visible);
        EXPECT_EQ(marking.material->mainTexture, previous);
    }
}

INSTANTIATE_TEST_SUITE_P(NailSet, ConfigureWithoutMarkingRule,
                         ::testing::Values(A::NailArtBasePaint, A::NailShapeSelection),
                         [](const auto& tp) { return Enums::EnumName(tp.param); });

// The same error reached through the full configure step. The bare and paintable layers shown by
// the nail art look must stay as they are, and the others must stay hidden.
TEST_F(NailSetTest, NailArtBasePaintKeepsTheLayersSwitchedBefore) {
    BuiltNailSet built = StartedNailSet();
    built.nailSet->SetNailSetAccordingToNailArtLevel();
    const std::set<L> before = ActiveLayers(built);
    np::LogCapture log;
    built.nailSet->ConfigureNailSetForActivity(tools[A::NailArtBasePaint], tools.List({A::NailArtBasePaint}));
    EXPECT_TRUE(log.Contains(np::LogLevel::Error, "invalid argument"));
    EXPECT_EQ(ActiveLayers(built), before);
}

// The parameter selects how the marks are missing: true builds a marking entry without renderers,
// false builds a stack with no marking entry.
class MissingMarking : public NailSetTest, public ::testing::WithParamInterface<bool> {};

TEST_P(MissingMarking, LogsTheExactErrorAndChangesNothingElse) {
    NailSetRecipe recipe;
    if (GetParam()) {
        recipe.withoutRenderers = {L::MarkingLayer};  // an entry, but nothing to texture
    } else {
        recipe.layers = {L::DummyNail, L::FilingLayer, L::PaintableBase};
    }
    BuiltNailSet built = StartedNailSet(recipe);
    // Hidden first, so that the layer switch made by the configure step can be seen.
    built.Entry(L::FilingLayer).object->SetActive(false);
    np::LogCapture log;
    built.nailSet->ConfigureNailSetForActivity(tools[A::NailFiling], tools.List({A::NailFiling}));

    std::vector<std::string> errors;
    for (const np::LogLine& line : log.lines())
        if (line.level == np::LogLevel::Error) errors.push_back(line.text);
    // The whole list of error lines is compared, so a second error or a changed wording fails as
    // well.
    EXPECT_EQ(errors, std::vector<std::string>{"You have missed to find any marking mesh render"});
    EXPECT_TRUE(built.Active(L::FilingLayer)) << "the layer switch before the marking step still happens";
    // Asked only when the entry exists, because Entry would report a failure for the stack without
    // one.
    if (GetParam()) {
        EXPECT_TRUE(built.Active(L::MarkingLayer)) << "the marking entry is left as it was";
    }
}

INSTANTIATE_TEST_SUITE_P(NailSet, MissingMarking, ::testing::Bool(),
                         [](const auto& tp) { return tp.param ? "EntryWithoutRenderer" : "NoEntry"; });

TEST_F(NailSetTest, UnknownMarkingTextureIsReportedAndTheMarksKeepTheirLook) {
    BuiltNailSet built = StartedNailSet();
    auto previous = std::make_shared<np::Texture>("Previous", 1, 1);
    built.Entry(L::MarkingLayer).material->mainTexture = previous;
    // A copy is changed, which leaves the fixture's own filing tool with its valid texture name.
    GameLoop::ToolData file = *tools[A::NailFiling];
    file.TextureToUseForMarking = "NoSuchMarks";
    np::LogCapture log;
    built.nailSet->AssignCorrectTextureToMarkingLayer(&file);
    EXPECT_TRUE(log.Contains(np::LogLevel::Error, "\"NoSuchMarks\""));
    EXPECT_EQ(built.Entry(L::MarkingLayer).material->mainTexture, previous);
    EXPECT_TRUE(built.Active(L::MarkingLayer));
}

// Configuring an activity reaches just the first marking entry, unlike the shape change events,
// which switch all of them. With everything hidden beforehand, entry 0 must become visible with
// the cutting marks, while entry 1 stays hidden with its earlier texture.
TEST_F(NailSetTest, OnlyTheFirstMarkingEntryGetsTheMarkingTexture) {
    NailSetRecipe recipe;
    recipe.layers.push_back(L::MarkingLayer);
    BuiltNailSet built = StartedNailSet(recipe);
    built.SetAllActive(false);
    auto secondLook = built.Entry(L::MarkingLayer, 1).material->mainTexture;
    built.nailSet->ConfigureNailSetForActivity(tools[A::NailCutting], tools.List({A::NailCutting}));
    EXPECT_TRUE(built.Active(L::MarkingLayer, 0));
    EXPECT_EQ(built.Entry(L::MarkingLayer, 0).material->mainTexture->name(), "CuttingMarks");
    EXPECT_FALSE(built.Active(L::MarkingLayer, 1));
    EXPECT_EQ(built.Entry(L::MarkingLayer, 1).material->mainTexture, secondLook);
}

}  // namespace
}  // namespace nail_model_test
