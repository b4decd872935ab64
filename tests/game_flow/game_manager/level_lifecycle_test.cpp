/*
 * Drives the game manager through a customer's visit by raising the events that the UI and the
 * activities would raise, then checks the recorded events and the scene. Most tests load the
 * scene, press Play and finish activities, running simulated time where a camera move, flight or
 * delay is involved. They cover tool changes, the choice of shape and colour, decoration, rewards
 * and the step to the next customer. Changes to requests go in before Play, as that is when the
 * first activity starts.
 */
#include <algorithm>

#include "gameplay_fixture.h"
#include "interaction/interactable_entity.h"
#include "interaction/world_interaction_controller.h"
#include "nail_model/nail_set.h"
#include "platform/log/log.h"
#include "platform/store/preference_store.h"
#include "tools/nail_polish.h"
#include "tools/offset_tool.h"

namespace {

using Enums::AbTestingManager;

// A whole customer: load, Play, both activities, the level end, the reward, the next customer.
TEST_F(GameplayFixture, OneCustomerFromArrivalToTheNextCustomer) {
    LoadScene();
    EXPECT_EQ(gm()->currentCustomerNo, 1);
    EXPECT_EQ(engine->prefs().GetString("Level"), "{\"currentLevel\":1}");

    ui()->OnPlayLevelButtonPress.Raise();
    Run(2.5);  // camera arrives, the remover flies in
    // Finishing an activity also starts the following one, so no second Play press is needed; the
    // 2.5 s after it let the tools change over.
    gm()->OnActivityFinish.Raise();
    Run(2.5);
    gm()->OnActivityFinish.Raise();
    Run(3.5);  // level-complete delay
    ui()->OnCollectRewardButtonPress.Raise();
    Run(3.0);  // tips after 1 s, day check after 2 s, next customer 0.7 s later

    // The worn look is announced because the fake nail cards listen for it.
    const std::vector<std::string> expected = {
        "OnGameLaunched", "OnLevelStarted", "OnTotalActivitiesReceivedFromCustomer", "OnGameStarted",
        "OnWornOffTextureSelected", "OnPlayLevelButtonPress", "OnActivityStarted", "OnCameraFocusedOnHand",
        "OnActivityFinish", "OnActivityCompleted", "OnActivityStarted",
        "OnActivityFinish", "OnActivityCompleted", "OnAllActivitiesFinished", "OnGameFinish",
        "OnLevelComplete", "OnCollectRewardButtonPress", "OnTipAddedToJar",
        "OnLevelStarted", "OnTotalActivitiesReceivedFromCustomer", "OnGameStarted", "OnWornOffTextureSelected"};
    // The whole sequence is compared, so an extra, missing or swapped event fails, not just a
    // wrong count. The last four names belong to the second customer, whose Play button is never
    // pressed.
    EXPECT_EQ(EventNames(), expected);
    // The arguments are the activity's name and its zero-based index, so the second of two
    // activities reports 1.
    EXPECT_EQ(Last("OnActivityStarted")->args, nlohmann::json::array({"NailPolish", 1}));
    EXPECT_EQ(engine->prefs().GetString("Level"), "{\"currentLevel\":2}");
    EXPECT_EQ(engine->prefs().GetInt("tips"), 150);
    EXPECT_EQ(gm()->currentCustomerNo, 2);
    // Level end waits the authored delay before the reward screen.
    const double finish = Last("OnGameFinish")->time;
    // The tolerance of 0.05 s equals three frames of 1/60 s, which leaves room for the delay
    // ending on a frame boundary.
    EXPECT_NEAR(Last("OnLevelComplete")->time - finish, gm()->levelCompleteUIDelay, 0.05);
}

TEST_F(GameplayFixture, ToolWaitsOffScreenUntilTheCameraArrivesThenFliesInAndBecomesInteractable) {
    LoadScene();
    ui()->OnPlayLevelButtonPress.Raise();
    np::GameObject* tool = gm()->customerToolRequest.get();
    ASSERT_NE(tool, nullptr);
    auto* entity = tool->GetComponent<Interaction::InteractableEntity>();
    ASSERT_NE(entity, nullptr);
    EXPECT_FALSE(entity->isInteractable);
    // The tool is registered as the draggable one as soon as Play is pressed, before it can be
    // used. The isInteractable flag is what holds it back.
    EXPECT_EQ(Interaction::WorldInteractionController::Instance()->specificDragableEntity(), tool);

    Run(1.0);  // camera still moving
    EXPECT_EQ(Count("OnCameraFocusedOnHand"), 0);
    // Exact equality is right here because the tool hasn't moved yet. After the flight below, a
    // small distance is allowed instead.
    EXPECT_EQ(tool->transform().position(), gm()->toolSpawnPoint->transform().position());
    EXPECT_FALSE(entity->isInteractable);

    Run(0.5);
    ASSERT_EQ(Count("OnCameraFocusedOnHand"), 1);
    EXPECT_TRUE(gm()->isCameraFocused());
    // The flight starts once the camera has arrived, so its time is counted from there, not from
    // the Play press.
    Run(1.1);
    auto* offset = tool->GetComponent<OffsetTool>();
    ASSERT_NE(offset, nullptr);
    // With a zero offset, the position check below would pass even if the game ignored the offset.
    ASSERT_NE(offset->offsetValue, glm::vec3(0.0f)) << "the remover works at its own height";
    const glm::vec3 expected = gm()->toolTargetInGamePosition + offset->offsetValue;
    EXPECT_NEAR(glm::distance(tool->transform().position(), expected), 0.0f, 1e-3f);
    EXPECT_TRUE(entity->isInteractable);
}

TEST_F(GameplayFixture, NextActivitySendsTheOldToolAwayAndGivesThePolishItsFirstColour) {
    LoadScene();
    ui()->OnPlayLevelButtonPress.Raise();
    Run(2.0);
    // The handle is kept before the activity ends, because customerToolRequest is about to point
    // at the polish.
    np::Ref<np::GameObject> remover = gm()->customerToolRequest;
    gm()->OnActivityFinish.Raise();
    // Read without running a frame: the new tool exists as soon as the event has been raised,
    // while the old one still needs time to fly out.
    np::GameObject* polish = gm()->customerToolRequest.get();
    ASSERT_NE(polish, nullptr);
    EXPECT_NE(polish, remover.get());
    ASSERT_NE(polish->GetComponent<NailPolish>(), nullptr);
    EXPECT_EQ(gm()->selectedColorId, content->colors->nailColorOptions.front()->colorId);
    EXPECT_EQ(polish->GetComponent<NailPolish>()->currentColor, content->colors->nailColorOptions.front()->nailPolishColor);
    Run(1.1);
    // The old tool must still exist here. It is switched off after its flight, not destroyed, and
    // the next line could not ask for its state otherwise.
    ASSERT_TRUE(remover);
    EXPECT_FALSE(remover->activeSelf());  // deactivated at the end of its flight out
}

TEST_F(GameplayFixture, CustomerWithoutActivitiesLogsAndNeverStarts) {
    // Set before the scene loads, so the customer arrives with an empty list. Play then reports an
    // error and spawns no tool, leaving the level unstarted.
    SetRequests(1, {});
    LoadScene();
    np::LogCapture log;
    ui()->OnPlayLevelButtonPress.Raise();
    EXPECT_TRUE(log.Contains(np::LogLevel::Error, "Add Some Activities in Customer"));
    EXPECT_EQ(Count("OnActivityStarted"), 0);
    EXPECT_EQ(gm()->customerToolRequest.get(), nullptr);
}

TEST_F(GameplayFixture, FirstActivityCuttingWaitsForTheShapeWhichReplacesTheNailSet) {
    SetRequests(1, {"NailCutter", "NailPolish"});
    LoadScene();
    ui()->OnPlayLevelButtonPress.Raise();
    Run(2.0);
    EXPECT_EQ(Count("OnActivityStarted"), 1);
    // The activity counts as started, yet there is no tool even after 2 s: a cutter is held back
    // until a nail shape is chosen.
    EXPECT_EQ(gm()->customerToolRequest.get(), nullptr);
    np::Ref<np::GameObject> oldSet = gm()->nailSetPrefabSpawned;
    ASSERT_TRUE(oldSet);

    ASSERT_NE(gm()->randomTargetNail, nullptr);
    gm()->OnNailShapeChanged.Raise(gm()->randomTargetNail);
    // The handle turns false once its object is destroyed. No frame has run since the event, so
    // the replacement happens inside the event itself.
    EXPECT_FALSE(oldSet);  // destroyed at once
    np::GameObject* newSet = gm()->nailSetPrefabSpawned.get();
    ASSERT_NE(newSet, nullptr);
    EXPECT_EQ(newSet->name(), "NailSet." + gm()->randomTargetNail->Identifier);
    EXPECT_EQ(newSet->transform().parent(), &gm()->nailPrefabSpawnPoint->transform());
    ASSERT_NE(gm()->customerToolRequest.get(), nullptr);
    EXPECT_EQ(gm()->customerToolRequest->name(), "Tool.NailCutter");
}

TEST_F(GameplayFixture, ColourPanelModesDecideWhenThePolishAppears) {
    struct Case {
        int mode;
        bool spawnedAtStart;
    };
    // Modes 0, 1 and 2 are Once, Always and AutoHide. 7 has no enumerator and shows what an
    // unexpected setting does: the activity starts, but no polish appears at the start.
    for (const Case c : {Case{0, false}, Case{1, true}, Case{2, true}, Case{7, false}}) {
        SCOPED_TRACE("ab_color_panel_always_visible = " + std::to_string(c.mode));
        // Each case needs a fresh engine and fresh content. The framework has already called
        // SetUp() once, and its own TearDown() will close the last case, so the calls stay paired.
        TearDown();
        SetUp();
        // Must come after SetUp(), which puts the settings back to their defaults.
        AbTestingManager::ab_color_panel_always_visible = static_cast<Enums::NailPolishColorSelection>(c.mode);
        SetRequests(1, {"NailPolish"});
        LoadScene();
        ui()->OnPlayLevelButtonPress.Raise();
        EXPECT_EQ(gm()->customerToolRequest.get() != nullptr, c.spawnedAtStart);
        EXPECT_EQ(Count("OnActivityStarted"), 1);
        if (c.mode == 0) {
            gm()->OnBasePaintStarted.Raise();  // a colour was picked
            ASSERT_NE(gm()->customerToolRequest.get(), nullptr);
            EXPECT_NE(gm()->customerToolRequest->GetComponent<NailPolish>(), nullptr);
        }
    }
}

TEST_F(GameplayFixture, ActivityFinishedAfterTheLastOneIsIgnored) {
    LoadScene();
    ui()->OnPlayLevelButtonPress.Raise();
    EXPECT_EQ(gm()->GetCurrentActivityIndex(), 0);
    // Customer 1 has two activities, so the first two events complete them and the third has
    // nothing left to finish.
    gm()->OnActivityFinish.Raise();
    gm()->OnActivityFinish.Raise();
    gm()->OnActivityFinish.Raise();  // one too many
    EXPECT_EQ(Count("OnGameFinish"), 1);
    EXPECT_EQ(Count("OnActivityCompleted"), 2);
}

TEST_F(GameplayFixture, DecorationIsOfferedFromTheThresholdCustomerOnAfterPolish) {
    struct Case {
        int customer;
        bool offered;
    };
    // The pair sits on both sides of the threshold of 30 set below and shows that it is inclusive:
    // 29 gets no offer, 30 does.
    for (const Case c : {Case{29, false}, Case{30, true}}) {
        SCOPED_TRACE("customer " + std::to_string(c.customer));
        TearDown();
        SetUp();
        // Authored lists are shorter than 30: make the generated-customer range ask for polish.
        AbTestingManager::ab_decoration_items_min_level = 30;
        // The starting customer is read from the saved level while the scene loads, so this has to
        // come first.
        StartAt(c.customer);
        LoadScene();
        GameLoop::CustomerData* customer = gm()->customerData;
        ASSERT_NE(customer, nullptr);
        // Changed on the live customer after loading, but before Play, so that polish is the one
        // and only activity and its end is the end of the list.
        customer->CustomerToolRequests = {Tool("NailPolish")};
        customer->SetLevelType(Enums::LevelType::Custom);
        ui()->OnPlayLevelButtonPress.Raise();
        Run(2.0);
        gm()->OnActivityFinish.Raise();
        EXPECT_EQ(Count("OnDecorationUIShow"), c.offered ? 1 : 0);
        // The offer holds back the end of the game. Exactly one of the two events is expected at
        // this point, and the finish follows when the decoration panel is closed.
        EXPECT_EQ(Count("OnGameFinish"), c.offered ? 0 : 1);
        if (c.offered) {
            Run(1.1);
            ASSERT_TRUE(gm()->GamePlayUiPanel);
            EXPECT_TRUE(gm()->GamePlayUiPanel->decorationPanelOpen);
            ASSERT_NE(gm()->GamePlayUiPanel->offeredDecoration, nullptr);
            gm()->PutDecorationOnNail(gm()->GamePlayUiPanel->offeredDecoration);
            // The decoration moves to its place over time, so its position is compared after 0.6
            // s.
            Run(0.6);
            ASSERT_TRUE(gm()->nailDecorationSpawned);
            EXPECT_NEAR(glm::distance(gm()->nailDecorationSpawned->transform().position(),
                                      gm()->GamePlayUiPanel->offeredDecoration->nailPos),
                        0.0f, 1e-3f);
            // Closing the panel releases the finish that was held back, and it must be raised just
            // once.
            gm()->OnDecorationUiOff();
            EXPECT_EQ(Count("OnDecorationUIHide"), 1);
            EXPECT_EQ(Count("OnGameFinish"), 1);
        }
    }
}

TEST_F(GameplayFixture, NailSetIsPlacedUnderTheCustomersAnchorWithWornLookForRemoval) {
    LoadScene();
    np::GameObject* set = gm()->nailSetPrefabSpawned.get();
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->transform().localPosition(), glm::vec3(0.0f));
    // The set hangs somewhere below the customer's model, so it follows the customer; the zero
    // local position above places it exactly on its direct parent.
    EXPECT_TRUE(set->transform().IsChildOf(gm()->customerModelSpawned->transform()));
    auto* nailSet = set->GetComponent<Prefabs::NailSet::NailSet>();
    ASSERT_NE(nailSet, nullptr);
    // Customer 1 asks for removal: its layer is on from the start, the new polish is off.
    EXPECT_TRUE(nailSet->FirstLayerObject(Enums::NailLayer::RemovableBase)->activeSelf());
    // The two layers are checked as a pair, because showing the new polish at the start would give
    // away the result before the old one is removed.
    EXPECT_FALSE(nailSet->FirstLayerObject(Enums::NailLayer::PaintableBase)->activeSelf());
}

}  // namespace
