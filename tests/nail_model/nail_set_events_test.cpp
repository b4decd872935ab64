// What a nail set does on the hub events it listens to, and when it stops listening.
#include <gtest/gtest.h>

#include "nail_model/nail_set_fixture.h"
#include "platform/log/log.h"

namespace nail_model_test {
namespace {

using A = ActivityType;
using L = NailLayer;

// BuildNailSet runs no frame, so the nail set exists here but has not started. The same event is
// raised twice, once before and once after the first engine frame. Only the second raise may hide
// the marking layer, which ties the subscription to the start and not to construction.
TEST_F(NailSetTest, ListensOnlyFromItsFirstFrame) {
    BuiltNailSet built = BuildNailSet(engine);
    // StartedNailSet normally sets this. It is done by hand here because that helper also runs the
    // frame whose effect is being tested.
    built.nailSet->textureLibrary = &textures;
    EXPECT_FALSE(built.nailSet->isListening());
    built.Entry(L::MarkingLayer).object->SetActive(true);
    hubs.OnNailShapeChangeStarted.Raise();
    EXPECT_TRUE(built.Active(L::MarkingLayer)) << "not listening before it starts";
    engine.Frame(1.0 / 60.0);
    EXPECT_TRUE(built.nailSet->isListening());
    hubs.OnNailShapeChangeStarted.Raise();
    EXPECT_FALSE(built.Active(L::MarkingLayer));
}

TEST_F(NailSetTest, PolishStartSwapsTheRemovableForThePaintableBase) {
    BuiltNailSet built = StartedNailSet();
    // BuildNailSet leaves every entry active, so the paintable base is hidden first. Otherwise the
    // switch to visible further down would prove nothing.
    built.Entry(L::PaintableBase).object->SetActive(false);
    // One capture covers both raises, so the check that the line is absent has to come before
    // NailPainting is raised.
    np::LogCapture log;
    hubs.OnActivityStarted.Raise(tools[A::NailPaintRemoving], 4);
    EXPECT_TRUE(built.Active(L::RemovableBase)) << "other activities change nothing";
    EXPECT_FALSE(built.Active(L::PaintableBase));
    EXPECT_FALSE(log.Contains(np::LogLevel::Debug, "TurningOff Remover"));

    hubs.OnActivityStarted.Raise(tools[A::NailPainting], 4);
    EXPECT_FALSE(built.Active(L::RemovableBase));
    EXPECT_TRUE(built.Active(L::PaintableBase));
    EXPECT_TRUE(log.Contains(np::LogLevel::Debug, "TurningOff Remover"));
}

// The extra entry gives the stack two marking entries, at index 0 and 1, and both must follow the
// events. The shape passed with OnNailShapeChanged is null, so the marks have to come back without
// any shape data.
TEST_F(NailSetTest, MarkingEventsSwitchEveryMarkingEntry) {
    NailSetRecipe recipe;
    recipe.layers.push_back(L::MarkingLayer);
    BuiltNailSet built = StartedNailSet(recipe);
    hubs.OnNailShapeChangeStarted.Raise();
    EXPECT_FALSE(built.Active(L::MarkingLayer, 0));
    EXPECT_FALSE(built.Active(L::MarkingLayer, 1));
    hubs.OnNailShapeChanged.Raise(nullptr);
    EXPECT_TRUE(built.Active(L::MarkingLayer, 0));
    EXPECT_TRUE(built.Active(L::MarkingLayer, 1));
}

// One row per finished activity. Each pair is a layer and the index of its entry in stack order,
// counted from 0. An entry named in neither list is not checked.
struct FinishCase {
    A finished;
    std::vector<std::pair<L, int>> hidden;   // entries switched off
    std::vector<std::pair<L, int>> visible;  // entries that must stay on
    // True expects the bare nail to show nailCleanTexture, false expects the texture it was built
    // with.
    bool cleanLook;
};

class ActivityFinished : public NailSetTest, public ::testing::WithParamInterface<FinishCase> {};

TEST_P(ActivityFinished, HidesWhatTheTreatmentUsed) {
    const FinishCase& c = GetParam();
    NailSetRecipe recipe;
    // The default recipe holds each of the eight layers once, so these five get a second entry at
    // index 1. Rows may use index 1 only for these layers, because Entry reports a test failure
    // for an entry that does not exist.
    recipe.layers.insert(recipe.layers.end(),
                         {L::FilingLayer, L::CuttingLayer, L::MarkingLayer, L::CuticleLayer, L::PaintableBase});
    BuiltNailSet built = StartedNailSet(recipe);
    // With everything switched on just before the raise, an entry found hidden afterwards was
    // hidden by the completion event.
    built.SetAllActive(true);
    hubs.OnActivityCompleted.Raise(tools[c.finished]);
    for (auto [layer, n] : c.hidden) EXPECT_FALSE(built.Active(layer, n)) << Enums::EnumName(layer) << " " << n;
    for (auto [layer, n] : c.visible) EXPECT_TRUE(built.Active(layer, n)) << Enums::EnumName(layer) << " " << n;
    if (c.cleanLook) {
        EXPECT_EQ(built.BareNailTexture(), built.nailSet->nailCleanTexture.get());
    } else {
        EXPECT_EQ(built.BareNailTexture(), built.templateLook.get());
    }
}

// Filing and cutting hide both entries of their own layer and of the marking layer, but removing
// cuticles hides only the first cuticle entry: index 0 goes off and index 1 stays on. Only the
// polish removal changes the bare nail's texture.
INSTANTIATE_TEST_SUITE_P(
    NailSet, ActivityFinished,
    ::testing::Values(
        FinishCase{A::NailPaintRemoving, {}, {{L::RemovableBase, 0}, {L::MarkingLayer, 0}}, true},
        FinishCase{A::NailFiling,
                   {{L::FilingLayer, 0}, {L::FilingLayer, 1}, {L::MarkingLayer, 0}, {L::MarkingLayer, 1}},
                   {{L::CuttingLayer, 0}, {L::CuticleLayer, 0}},
                   false},
        FinishCase{A::NailCutting,
                   {{L::CuttingLayer, 0}, {L::CuttingLayer, 1}, {L::MarkingLayer, 0}, {L::MarkingLayer, 1}},
                   {{L::FilingLayer, 0}, {L::CuticleLayer, 0}},
                   false},
        FinishCase{A::CuticleRemoving, {{L::CuticleLayer, 0}}, {{L::CuticleLayer, 1}, {L::MarkingLayer, 0}}, false},
        FinishCase{A::NailPainting, {}, {{L::PaintableBase, 0}, {L::PaintableBase, 1}}, false},
        FinishCase{A::NailArtBasePaint, {}, {{L::PaintableBase, 0}, {L::MarkingLayer, 0}}, false}),
    [](const auto& tp) { return Enums::EnumName(tp.param.finished); });

// Each paintable entry has two nails with one paint receiver each. Of these four receivers only
// the first nail's in entry 0 is disabled, giving {false, true} for entry 0 and {true, true} for
// entry 1.
TEST_F(NailSetTest, BasePaintDoneStopsTheFirstPaintReceiverOfTheFirstPaintableEntry) {
    NailSetRecipe recipe;
    recipe.layers.push_back(L::PaintableBase);
    BuiltNailSet built = StartedNailSet(recipe);
    built.Entry(L::PaintableBase).object->SetActive(false);  // found even while hidden
    hubs.OnBasePaintCompleted.Raise();
    // Usable for PaintableBase only, as BuildNailSet adds paint receivers to no other layer and
    // the component pointer is not checked.
    auto receivers = [&](int n) {
        std::vector<bool> enabled;
        for (np::MeshRenderer* r : built.Entry(L::PaintableBase, n).renderers)
            enabled.push_back(r->gameObject().GetComponent<np::PaintReceiver>()->enabled());
        return enabled;
    };
    EXPECT_EQ(receivers(0), (std::vector<bool>{false, true}));
    EXPECT_EQ(receivers(1), (std::vector<bool>{true, true}));
}

// --- End of listening ------------------------------------------------------------------------

class StopsListening : public NailSetTest, public ::testing::WithParamInterface<const char*> {};

// Each of the three endings must remove all of the nail set's subscriptions. A second subscriber
// on three of the events shows that repeated clean-up removes only the nail set's own.
TEST_P(StopsListening, OnEveryEventAndRunningItAgainIsHarmless) {
    BuiltNailSet built = StartedNailSet();
    int othersCalled = 0;
    struct Other {
        int* calls;
        void Started(GameLoop::ToolData*, int) { ++*calls; }
        void Done() { ++*calls; }
    } other{&othersCalled};
    hubs.OnActivityStarted.Add(&other, &Other::Started);
    hubs.OnAllActivitiesFinished.Add(&other, &Other::Done);
    hubs.OnSkipVipCustomerButtonPress.Add(&other, &Other::Done);

    const std::string ending = GetParam();
    if (ending == "OnAllActivitiesFinished") hubs.OnAllActivitiesFinished.Raise();
    if (ending == "OnSkipVipCustomerButtonPress") hubs.OnSkipVipCustomerButtonPress.Raise();
    if (ending == "Destroyed") engine.Destroy(&built.nailSet->gameObject());
    // The component is not touched again after Destroy, so the flag is read only for the two
    // endings that leave the object alive.
    if (ending != "Destroyed") {
        EXPECT_FALSE(built.nailSet->isListening());
    }

    // Running it again (directly and through both events) takes nobody else's subscription.
    if (ending != "Destroyed") built.nailSet->AfterAllActivitiesFinished();
    hubs.OnAllActivitiesFinished.Raise();
    hubs.OnSkipVipCustomerButtonPress.Raise();

    // Whatever remains belongs to the other subscriber: one on each of the three events it was
    // added to, none on the rest.
    EXPECT_EQ(hubs.OnActivityCompleted.subscriberCount(), 0u);
    EXPECT_EQ(hubs.OnActivityStarted.subscriberCount(), 1u);
    EXPECT_EQ(hubs.OnAllActivitiesFinished.subscriberCount(), 1u);
    EXPECT_EQ(hubs.OnSkipVipCustomerButtonPress.subscriberCount(), 1u);
    EXPECT_EQ(hubs.OnBasePaintCompleted.subscriberCount(), 0u);
    EXPECT_EQ(hubs.OnNailShapeChangeStarted.subscriberCount(), 0u);
    EXPECT_EQ(hubs.OnNailShapeChanged.subscriberCount(), 0u);

    if (ending != "Destroyed") {
        // Both layers are switched on again because a nail set that still listened would hide
        // them: the removable base when NailPainting starts, the marks when a shape change starts.
        built.Entry(L::RemovableBase).object->SetActive(true);
        built.Entry(L::MarkingLayer).object->SetActive(true);
        hubs.OnActivityStarted.Raise(tools[A::NailPainting], 2);
        hubs.OnNailShapeChangeStarted.Raise();
        EXPECT_TRUE(built.Active(L::RemovableBase)) << "no longer reacts to activity starts";
        EXPECT_TRUE(built.Active(L::MarkingLayer)) << "no longer reacts to shape events";
    }
    // For the two event endings the other subscriber hears the ending itself, the two repeated
    // raises and the activity start, 1 + 2 + 1 = 4. When the object is destroyed only the two
    // repeated raises happen, which gives 2.
    EXPECT_EQ(othersCalled, ending == "Destroyed" ? 2 : 4);
}

INSTANTIATE_TEST_SUITE_P(NailSet, StopsListening,
                         ::testing::Values("OnAllActivitiesFinished", "OnSkipVipCustomerButtonPress", "Destroyed"),
                         [](const auto& tp) { return std::string(tp.param); });

// The returned handles are not needed, since the engine keeps the object. The first frame happens
// inside StartedNailSet and the second one below must not add to the counts.
TEST_F(NailSetTest, EverySubscriptionIsMadeOnce) {
    StartedNailSet();
    EXPECT_EQ(hubs.OnActivityCompleted.subscriberCount(), 1u);
    EXPECT_EQ(hubs.OnActivityStarted.subscriberCount(), 1u);
    EXPECT_EQ(hubs.OnAllActivitiesFinished.subscriberCount(), 1u);
    EXPECT_EQ(hubs.OnSkipVipCustomerButtonPress.subscriberCount(), 1u);
    EXPECT_EQ(hubs.OnBasePaintCompleted.subscriberCount(), 1u);
    EXPECT_EQ(hubs.OnNailShapeChangeStarted.subscriberCount(), 1u);
    EXPECT_EQ(hubs.OnNailShapeChanged.subscriberCount(), 1u);
    engine.Frame(1.0 / 60.0);
    EXPECT_EQ(hubs.OnActivityCompleted.subscriberCount(), 1u) << "later frames subscribe nothing more";
}

// A hub that lives on a scene object, like the game's own.
class HubComponent : public np::Component {
public:
    // Held by value, so the events are freed together with the component.
    TestHubs events;
};

TEST_F(NailSetTest, OutlivingItsHubLeavesTheDeadHubAlone) {
    np::GameObject& hubObject = engine.CreateObject("Hub");
    HubComponent* hub = hubObject.AddComponent<HubComponent>();
    // Replaces the source installed by SetUp, and must do so before the nail set starts. Both
    // owner fields name the same component because it holds the events of both hubs.
    NailSet::SetEventSource([hub] {
        NailSetEvents e = hub->events.Events();
        e.uiHub = hub;
        e.gameHub = hub;
        return e;
    });
    BuiltNailSet built = StartedNailSet();
    EXPECT_EQ(hub->events.OnActivityStarted.subscriberCount(), 1u);
    // The source captures the raw hub pointer, so it is cleared before the hub goes away.
    NailSet::SetEventSource({});
    engine.Destroy(&hubObject);
    engine.Frame(1.0 / 60.0);  // the hub's memory is released here
    engine.Destroy(&built.nailSet->gameObject());  // must not touch the freed events
    engine.Frame(1.0 / 60.0);
    // There is no value to compare. Access to the freed events would show as a crash or a memory
    // checker's report during the two lines above.
    SUCCEED();
}

}  // namespace
}  // namespace nail_model_test
