// The HUD's shape list in the real "Gameplay" scene: what it offers, how the customer takes a
// choice, locked shapes and their sponsored break, and the shape step that ends with the choice.
#include <string>
#include <vector>

#include "game_flow/game_manager/gameplay_fixture.h"
#include "interaction/interactable_entity.h"
#include "interaction/world_interaction_controller.h"
#include "nail_model/paint_completion_calculator.h"
#include "platform/render/camera.h"
#include "nail_model/nail_art_state_manager.h"
#include "platform/scene/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "ui/nail_shape_ui_button.h"

namespace {

using Enums::AbTestingManager;
using UI::NailShapeUiButton;

// The list is read through the panel's buttons, and the customer's answers through the recorded
// events. Most tests call a button's handler directly, which tests the choice itself without
// needing the pointer to hit anything.
class ShapeListTest : public GameplayFixture {
protected:
    // Loads the scene with the first customer asking for these treatments, presses Play and
    // waits for the camera to reach the hands.
    void PlayCustomer(std::vector<std::string> requests, int number = 1) {
        // The first customer is where a new game begins, so only later customers need the progress
        // moved forward. That happens before the scene loads, together with the requests.
        if (number != 1) StartAt(number);
        SetRequests(number, std::move(requests));
        LoadScene();
        ui()->OnPlayLevelButtonPress.Raise();
        Run(3.0);
    }
    UI::GamePlayUiPanel& hud() { return *gm()->GamePlayUiPanel; }
    // A button with no shape record shows up as a question mark instead of being skipped, so it
    // makes the order comparison fail where it stands.
    std::vector<std::string> ShapesOnShow() {
        std::vector<std::string> ids;
        for (NailShapeUiButton* b : hud().shapeButtons()) ids.push_back(b->nailData ? b->nailData->Identifier : "?");
        return ids;
    }
    // Buttons with no record are passed over, and an unknown shape gives null. The pointer belongs
    // to the list as it is built now, so it should be fetched again after a rebuild.
    NailShapeUiButton* ButtonOf(const std::string& id) {
        for (NailShapeUiButton* b : hud().shapeButtons()) {
            if (b->nailData && b->nailData->Identifier == id) return b;
        }
        return nullptr;
    }
    int Reactions(bool positive) const {
        int n = 0;
        for (const auto& r : raised) {
            // The comparisons add 1 for a matching event and 0 otherwise. The size is tested
            // before the arguments are read, so events with fewer arguments are not indexed past
            // their end. Only reactions to a shape choice count, not those to other treatments.
            n += r.event == "PlayFaceExpression" && r.args.size() == 2 && r.args[0] == positive && r.args[1] == "NailSelection";
        }
        return n;
    }
    // Tools of that name in the scene that are not on their way out.
    int ToolsNamed(const std::string& name) {
        int n = 0;
        for (Interaction::InteractableEntity* e : engine->FindObjectsOfType<Interaction::InteractableEntity>()) {
            // The tool flying away can have the same name as its replacement, so it is left out by
            // address. With no previous tool the address is null and nothing is left out.
            n += e->gameObject().name() == name && &e->gameObject() != gm()->previousTool.get();
        }
        return n;
    }
};

TEST_F(ShapeListTest, CuttingOffersEveryShapeInCatalogueOrderWithLocksAndTheWish) {
    PlayCustomer({"NailCutter", "NailPolish"});
    ASSERT_TRUE(hud().isShapeListShown());
    EXPECT_EQ(ShapesOnShow(), (std::vector<std::string>{"Simple", "Square", "Squoval", "Stiletto"}));
    // Each button keeps its own unlocked flag. The loop ties that flag to the catalogue record,
    // and the lock picture and the main button to the flag, so the four cannot drift apart.
    for (NailShapeUiButton* b : hud().shapeButtons()) {
        SCOPED_TRACE(b->nailData->Identifier);
        EXPECT_EQ(b->isUnlocked, b->nailData->IsUnlocked());
        EXPECT_EQ(b->lockGroup->activeSelf(), !b->isUnlocked);
        EXPECT_EQ(b->mainButton->interactable(), b->isUnlocked);
        EXPECT_EQ(b->nailShapeName->text, b->nailData->Identifier);
        EXPECT_NE(b->nailShapeImage->sprite, nullptr) << "a drawn picture, not a blank square";
        EXPECT_FALSE(b->glow->activeSelf()) << "ab_recommend_shape is 0 by default";
    }
    // The first customer asks for the stiletto; the list shows her wish above the buttons.
    EXPECT_EQ(hud().shapeOrderTitle->text, "Stiletto");
    EXPECT_EQ(gm()->customerToolRequest.get(), nullptr) << "the clipper waits for the shape";
    // The shape change is announced once at the start of cutting, before anything has been chosen.
    EXPECT_EQ(Count("OnNailShapeChangeStarted"), 1);
}

TEST_F(ShapeListTest, RecommendationPutsTheWishFirstAndMakesItGlowOnlyForCuttingAndFiling) {
    struct Case {
        std::vector<std::string> requests;
        bool wishFirst;
    };
    // Cutting and filing move the wish to the front, while the separate shape step keeps the
    // catalogue order even with the recommendation on.
    for (const Case& c : {Case{{"NailCutter", "NailPolish"}, true}, Case{{"NailFiler", "NailPolish"}, true},
                          Case{{"NailArtShape", "NailPolish"}, false}}) {
        SCOPED_TRACE(c.requests.front());
        TearDown();
        SetUp();
        AbTestingManager::ab_recommend_shape = 1;
        AbTestingManager::ab_FTUE_hardcoded_shape = 1;  // the wish is the stiletto
        PlayCustomer(c.requests);
        const std::vector<std::string> shown = ShapesOnShow();
        // Four buttons are required before the first and last are read, since reading the ends of
        // an empty list is undefined.
        ASSERT_EQ(shown.size(), 4u);
        // Both sides are true or false, so one line covers both outcomes: in the third case the
        // front button must not be the stiletto.
        EXPECT_EQ(shown.front() == "Stiletto", c.wishFirst);
        // The glow goes by position. In the shape step the front button is not the wish and still
        // glows.
        EXPECT_TRUE(hud().shapeButtons().front()->glow->activeSelf()) << "the first button glows when recommending";
        EXPECT_FALSE(hud().shapeButtons().back()->glow->activeSelf());
    }
}

TEST_F(ShapeListTest, TheCustomerJudgesTheChoiceExceptTheFirstOneForgivesAWrongShape) {
    struct Case {
        int customer;
        bool chooseWish;
        int positive;
        int negative;
    };
    // A wrong shape costs nothing with customer 1 and draws one negative reaction from customer 2.
    // The wish draws one positive reaction from either.
    for (const Case c : {Case{1, false, 0, 0}, Case{1, true, 1, 0}, Case{2, false, 0, 1}, Case{2, true, 1, 0}}) {
        SCOPED_TRACE("customer " + std::to_string(c.customer) + (c.chooseWish ? ", her wish" : ", another shape"));
        TearDown();
        SetUp();
        PlayCustomer({"NailCutter", "NailPolish"}, c.customer);
        ASSERT_NE(gm()->randomTargetNail, nullptr);
        ASSERT_TRUE(hud().isShapeListShown());
        // The name is copied, so it stays the same whatever the choice does to the target
        // afterwards.
        const std::string wish = gm()->randomTargetNail->Identifier;
        ASSERT_NE(ButtonOf(wish), nullptr);
        // Any open shape that is not her wish.
        std::string other;
        // The loop does not stop at the first match, so the last open shape that is not the wish
        // is used. If there were none, the null check further down would end the case.
        for (NailShapeUiButton* b : hud().shapeButtons()) {
            if (b->isUnlocked && b->nailData->Identifier != wish) other = b->nailData->Identifier;
        }
        if (c.chooseWish) {
            // Her wish may be locked (the stiletto of the first customer): open it first.
            ButtonOf(wish)->nailData->SetIsUnlocked(true);
            // The list was built before the record was unlocked, and the button goes by its own
            // flag. Changing only the record would leave the handler refusing the press.
            ButtonOf(wish)->isUnlocked = true;
        }
        NailShapeUiButton* pressed = ButtonOf(c.chooseWish ? wish : other);
        ASSERT_NE(pressed, nullptr);
        pressed->OnNailShapeChanged();
        EXPECT_EQ(Reactions(true), c.positive);
        EXPECT_EQ(Reactions(false), c.negative);
        ASSERT_NE(Last("OnNailShapeChanged"), nullptr);
        EXPECT_EQ(Last("OnNailShapeChanged")->args[0], pressed->nailData->Identifier);
        // The nails on the hands are replaced by the set named after the chosen shape, so the name
        // shows that the choice reached the model and not only the list.
        EXPECT_EQ(gm()->nailSetPrefabSpawned->name(), "NailSet." + pressed->nailData->Identifier);
    }
}

TEST_F(ShapeListTest, LockedShapeAsksForTheBreakAndIsChosenAtOnceWhenItPaysOut) {
    PlayCustomer({"NailCutter", "NailPolish"});
    NailShapeUiButton* stiletto = ButtonOf("Stiletto");
    ASSERT_NE(stiletto, nullptr);
    ASSERT_FALSE(stiletto->isUnlocked) << "authored locked";
    stiletto->OnNailShapeChanged();  // the main button of a locked shape does nothing
    EXPECT_EQ(Count("OnNailShapeChanged"), 0);

    // The lock's own handler only asks for the break and names the shape. It neither unlocks nor
    // chooses.
    stiletto->UnlockNailShape();
    ASSERT_NE(Last("OnNailShapeUnlockedButtonPress"), nullptr);
    EXPECT_EQ(Last("OnNailShapeUnlockedButtonPress")->args[0], "Stiletto");
    EXPECT_EQ(Count("OnNailShapeChanged"), 0) << "nothing is chosen before the break pays out";

    // The signal carries the shape record, and that is how the list knows which button to open
    // when several are locked.
    ui()->OnNailShapeRewardedVideoCompleted.Raise(stiletto->nailData);
    EXPECT_TRUE(stiletto->isUnlocked);
    EXPECT_FALSE(ButtonOf("Squoval")->isUnlocked) << "the break unlocks only its own shape";
    EXPECT_TRUE(ButtonOf("Squoval")->lockGroup->activeSelf());
    EXPECT_FALSE(stiletto->lockGroup->activeSelf());
    // The refused press and the request raised nothing, so a total of one means that the reward
    // itself made the choice, and made it once.
    ASSERT_EQ(Count("OnNailShapeChanged"), 1);
    EXPECT_EQ(Last("OnNailShapeChanged")->args[0], "Stiletto");
    EXPECT_EQ(gm()->nailSetPrefabSpawned->name(), "NailSet.Stiletto");
    EXPECT_EQ(Reactions(true), 1);
    // The record is stored under the shape's identifier and read back as JSON, so spacing and
    // field order do not matter.
    const nlohmann::json stored = nlohmann::json::parse(engine->prefs().GetString("Stiletto"));
    EXPECT_EQ(stored["isUnlocked"], true) << "the unlock is stored at once";
}

TEST_F(ShapeListTest, StoredUnlocksAreReadWhenTheListIsBuilt) {
    SetRequests(1, {"NailCutter", "NailPolish"});
    LoadScene();
    // Unlocked elsewhere (a gift) after the catalogue started: the list reads the store again.
    engine->prefs().SetString("Squoval", R"({"Identifier":"Squoval","isUnlocked":true,"thumbnail":"Shape.Squoval.Thumbnail"})");
    // The list is built only after Play, once the camera arrives, so a record written between
    // loading and this signal is still picked up.
    ui()->OnPlayLevelButtonPress.Raise();
    Run(3.0);
    ASSERT_NE(ButtonOf("Squoval"), nullptr);
    EXPECT_TRUE(ButtonOf("Squoval")->isUnlocked);
}

TEST_F(ShapeListTest, ShapeStepHasNoToolAndEndsWithTheChoiceThenThePolishFollows) {
    PlayCustomer({"NailPolishRemover", "NailArtShape", "NailPolish"});
    // Work through the removal by its completion signal.
    gm()->OnActivityFinish.Raise();
    Step();
    // The shape step has to follow the removal directly, or the checks below would look at another
    // treatment.
    ASSERT_EQ(Last("OnActivityStarted")->args[0], "NailArtShape");
    Run(1.5);  // the pad flies away
    // The removal pad may still be registered while it leaves. The check passes when there is no
    // tool, or when the only one is that outgoing pad.
    EXPECT_FALSE(gm()->customerToolRequest && gm()->customerToolRequest != gm()->previousTool)
        << "the shape step brings no tool";
    ASSERT_TRUE(hud().isShapeListShown());
    ASSERT_NE(gm()->randomTargetNail, nullptr) << "a shape step draws a wish like cutting does";
    EXPECT_EQ(hud().shapeOrderTitle->text, gm()->randomTargetNail->Identifier);

    NailShapeUiButton* square = ButtonOf("Square");
    ASSERT_NE(square, nullptr);
    square->OnNailShapeChanged();
    // The step has to take the first choice and ignore repeats until the next treatment begins.
    // Otherwise each repeat could complete another activity and skip the polish.
    square->OnNailShapeChanged();  // a second press while the list slides away
    gm()->OnNailShapeChanged.Raise(square->nailData);  // and one more choice from elsewhere
    EXPECT_EQ(gm()->nailSetPrefabSpawned->name(), "NailSet.Square");
    Run(1.5);
    EXPECT_FALSE(hud().isShapeListShown());
    // One for the removal and one for the shape step make two. Had the three choices each ended an
    // activity, the total would be higher.
    EXPECT_EQ(Count("OnActivityCompleted"), 2) << "removal and the shape step, each once";
    ASSERT_EQ(Last("OnActivityStarted")->args[0], "NailPolish");
    EXPECT_TRUE(hud().isPaletteShown());
    ASSERT_NE(gm()->customerToolRequest.get(), nullptr);
    EXPECT_EQ(gm()->customerToolRequest->name(), "Tool.NailPolish");
    // One polish in the scene, not counting a leaving tool, shows that the repeated choices did
    // not bring a second brush.
    EXPECT_EQ(ToolsNamed("Tool.NailPolish"), 1);
}

TEST_F(ShapeListTest, NailArtLevelThatStartsWithAShapeBringsThePaletteAfterTheChoice) {
    GameLoop::CustomerData& customer = Customer(1);
    SetRequests(1, {"NailArtShape", "NailArtBrush", "NailArtStencil"});
    // The level type, the requests and the design must agree, and all are set before the scene
    // loads. A nail art level takes its colours from the design.
    customer.SetLevelType(Enums::LevelType::NailArt);
    ASSERT_NE(content->database.FindStencilDesign("CandyStripes"), nullptr);
    // The customer borrows the design from the content database, which keeps it, so nothing has to
    // be cleared afterwards.
    customer.stencilDesign = content->database.FindStencilDesign("CandyStripes");
    LoadScene();
    ui()->OnPlayLevelButtonPress.Raise();
    Run(3.0);
    ASSERT_TRUE(hud().isShapeListShown());
    EXPECT_FALSE(hud().isPaletteShown());
    EXPECT_EQ(gm()->customerToolRequest.get(), nullptr);
    // Simple is open from the start in this scene, so its handler accepts the press without an
    // unlock.
    ButtonOf("Simple")->OnNailShapeChanged();
    Run(1.5);
    ASSERT_EQ(Last("OnActivityStarted")->args[0], "NailArtBrush");
    EXPECT_TRUE(hud().isPaletteShown()) << "the base paint's palette, though the camera arrived long ago";
    EXPECT_EQ(ToolsNamed("Tool.NailArtBrush"), 1) << "one brush, not one per announcement";
}

TEST_F(ShapeListTest, NoListBeforeTheCameraArrivesAndNoneAfterTheLevel) {
    SetRequests(1, {"NailCutter", "NailPolish"});
    LoadScene();
    ui()->OnPlayLevelButtonPress.Raise();
    Step();
    EXPECT_FALSE(hud().isShapeListShown()) << "the camera is still moving";
    // The buttons do not exist yet. The list is built when the camera arrives and not merely
    // hidden until then.
    EXPECT_TRUE(hud().shapeButtons().empty());
    Run(3.0);
    ASSERT_TRUE(hud().isShapeListShown());
    ui()->OnAllActivitiesFinished.Raise();
    EXPECT_FALSE(hud().isShapeListShown());
    // The open choice is checked as well as the visible list: a hidden list that still waited for
    // a choice could act on a late press.
    EXPECT_FALSE(hud().isShapeChoiceOpen());
}

// The nails are swapped for another shape while the player holds the polish over them: the
// brush stays in the hand, its paint lands on the new nails, and letting go and taking it
// again works as before.
TEST_F(ShapeListTest, NailSetReplacedWhileThePolishIsHeldKeepsPaintingOnTheNewNails) {
    PlayCustomer({"NailPolish"});
    // The colour is given as a tone with no texture, which is enough for the brush to paint.
    gm()->OnPaintColorChanged.Raise(nullptr, {0.9f, 0.1f, 0.3f, 1.0f}, Enums::ColorID::Gloss_Red);
    Run(1.0);
    // This address is kept to prove that the same brush survives the swap, and not a new one with
    // the same name.
    np::GameObject* polish = gm()->customerToolRequest.get();
    ASSERT_NE(polish, nullptr);
    auto* controller = Interaction::WorldInteractionController::Instance();
    np::Camera* camera = np::Camera::main();
    ASSERT_NE(camera, nullptr);
    // Each call reports a position and a button state and then advances one frame, so every point
    // on the route is seen by the controller.
    auto finger = [&](glm::vec2 at, bool down) {
        pointer->ReportPosition(at);
        pointer->ReportPressed(down);
        Step();
    };
    const glm::vec2 press{270.0f, 420.0f};
    finger(press, true);
    // The press must have picked up the brush, or the rest of the test would drag nothing.
    ASSERT_EQ(controller->GetPickedObject(), polish);

    gm()->OnNailShapeChanged.Raise(content->shapes->NailArt.back().get());  // the stiletto
    ASSERT_EQ(gm()->nailSetPrefabSpawned->name(), "NailSet.Stiletto");
    EXPECT_EQ(gm()->customerToolRequest.get(), polish) << "the brush in the hand stays";
    // The paintable part is looked up after the swap, so the paint is measured on the new nails
    // and not on the set just removed.
    np::Transform* paintable = gm()->nailSetPrefabSpawned->transform().Find("PaintableBase");
    ASSERT_NE(paintable, nullptr);
    auto* measure = paintable->gameObject().GetComponent<Prefabs::NailSet::PaintCompletionCalculator>();
    ASSERT_NE(measure, nullptr);

    // Drag the brush tip across the nails of both hands, the way the finger moves it.
    const glm::vec2 tipAt(camera->WorldToScreenPoint(polish->transform().position()));
    std::vector<glm::vec2> route;
    // The nails' world positions are turned into screen points, because the finger moves in
    // pixels.
    for (np::Transform* nail : paintable->children()) route.emplace_back(camera->WorldToScreenPoint(nail->position()));
    ASSERT_FALSE(route.empty());
    glm::vec2 at = press;
    for (const glm::vec2& nail : route) {
        // The brush keeps its distance from the finger, so the finger moves by the gap between
        // nail and tip. With the tip at (270, 500) and a nail at (300, 560), a press at (270, 420)
        // must go to (300, 480).
        const glm::vec2 to = press + (nail - tipAt);
        // Twenty small moves cover each stretch, 5 percent at a time, and the last one lands
        // exactly on the target. One jump would give the brush no points in between.
        for (int i = 1; i <= 20; ++i) finger(at + (to - at) * (static_cast<float>(i) / 20.0f), true);
        at = to;
    }
    EXPECT_GT(measure->paintedPercentage, 1.0f) << "paint lands on the new nails";
    EXPECT_EQ(controller->GetPickedObject(), polish);
    finger(at, false);
    EXPECT_EQ(controller->GetPickedObject(), nullptr);
    // The finger returns to the place of the first press, which also shows that the released brush
    // can be picked up there again.
    finger(press, true);
    EXPECT_EQ(controller->GetPickedObject(), polish) << "taken again after the swap";
    finger(press, false);
}

}  // namespace
