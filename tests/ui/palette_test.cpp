/*
 * Plays the nail game's on-screen controls by clicking named elements, raising game signals and
 * stepping time, then reads back the buttons, the event counts and the stored records. The palette
 * tests follow one path: set the requests, load the scene, press Play, wait for the camera and let
 * the bottles roll in before clicking one. A press then runs from the bottle through the paint
 * event to the selected colour. Panel and recommendation settings are assigned before the scene
 * loads. The level tests at the end use the same controls from Play to Continue.
 */
#include <gtest/gtest.h>

#include "nail_model/color_data_manager.h"
#include "platform/render/texture.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "ui/hud_fixture.h"

namespace {

using Enums::AbTestingManager;
using Enums::ColorID;

class HudPaletteTest : public HudFixture {
protected:
    // A customer who only wants polish: the palette is the first thing on the HUD.
    void PolishCustomer() {
        // With the remover as the second treatment, ending the polish leads to an activity that
        // needs no palette.
        SetRequests(1, {"NailPolish", "NailPolishRemover"});
        LoadScene();
    }
    NailArt::NailColorsData* Catalogue(ColorID id) { return content->colors->GetSpecificColor(id); }
    // Gives null for a colour that has no bottle, so callers check the result before using it.
    UI::UiPaintChangeButton* Bottle(ColorID id) {
        for (UI::UiPaintChangeButton* b : hud()->paletteButtons()) {
            if (b->colorId == id) return b;
        }
        return nullptr;
    }
    std::vector<ColorID> PaletteOrder() {
        std::vector<ColorID> ids;
        for (UI::UiPaintChangeButton* b : hud()->paletteButtons()) ids.push_back(b->colorId);
        return ids;
    }
    // One paint event as a listener receives it. The texture is a borrowed pointer and is compared
    // by address, so it must be the very texture held by the colour data and not an equal copy.
    struct Choice {
        const np::Texture* texture;
        np::Color color;
        ColorID id;
    };
    // Subscribes to the paint event and appends each one in order. It needs a loaded scene, and
    // calling it twice in a test would record every event twice.
    void RecordChoices() {
        gm()->OnPaintColorChanged.Add([this](const np::Texture* t, np::Color c, ColorID id) { choices.push_back({t, c, id}); });
    }
    std::vector<Choice> choices;
};

TEST_F(HudPaletteTest, AppearsForPaintingOnceTheCameraIsAtTheHands) {
    PolishCustomer();
    ASSERT_TRUE(Click("PlayButton")) << lastClickError;
    // Five frames leave the camera in motion, while the two seconds that follow are enough for it
    // to arrive. The palette must change from hidden to shown between those two points.
    Step(5);
    EXPECT_FALSE(hud()->isPaletteShown()) << "no controls before the camera arrives";
    Run(2.0);
    EXPECT_TRUE(hud()->isPaletteShown());
    Run(1.0);  // the bottles have rolled in
    EXPECT_TRUE(Visible("ColorButton.Gloss_Red"));
    // The next activity is not a painting one: the palette goes.
    gm()->OnActivityFinish.Raise();
    // One frame is enough, because the palette is taken down as the activity changes and not after
    // the tool has flown away.
    Step();
    EXPECT_FALSE(hud()->isPaletteShown());
}

TEST_F(HudPaletteTest, ListsEveryCatalogueColourUnlockedFirstInCatalogueOrder) {
    PolishCustomer();
    PlayToTheHands();
    std::vector<ColorID> expected;
    // Two passes over the catalogue, first for unlocked and then for locked colours, build the
    // expected list. Within each group the catalogue order is kept, so a sort that mixed equal
    // entries would fail.
    for (bool unlocked : {true, false}) {
        for (const auto& c : content->colors->nailColorOptions) {
            if (c->IsUnlocked() == unlocked) expected.push_back(c->colorId);
        }
    }
    // Guards the comparison below: with an almost empty catalogue, two short lists could agree
    // without proving any order.
    ASSERT_GT(expected.size(), 6u);
    EXPECT_EQ(PaletteOrder(), expected);
    for (UI::UiPaintChangeButton* b : hud()->paletteButtons()) {
        SCOPED_TRACE(Enums::EnumName(b->colorId));
        // The object name is built from the colour's enum name. The clicks in these tests find
        // bottles by that name, so changing the pattern breaks them all.
        EXPECT_EQ(b->gameObject().name(), "ColorButton." + Enums::EnumName(b->colorId));
        const bool unlocked = Catalogue(b->colorId)->IsUnlocked();
        EXPECT_EQ(b->isUnlocked, unlocked);
        EXPECT_EQ(b->lockedGroupUi->activeSelf(), !unlocked) << "locked colours carry the lock";
        // The main button of a locked bottle is switched off as well as covered by the lock, so a
        // press on it cannot choose the colour.
        EXPECT_EQ(b->mainActionButton->interactable(), unlocked);
        EXPECT_EQ(b->selectedTipImage->color, Catalogue(b->colorId)->nailPolishColor);
        EXPECT_FALSE(b->glowUi->activeSelf()) << "nothing is recommended by default";
    }
}

TEST_F(HudPaletteTest, RecommendsTheRequestedColourFirstWhenAsked) {
    AbTestingManager::ab_recommend_color = 1;
    PolishCustomer();
    // The wish is drawn while the scene loads, before the palette is filled, so it can be read
    // here and then looked for at the front.
    ASSERT_NE(gm()->nailPolishPreviewColor, nullptr);
    const ColorID requested = gm()->nailPolishPreviewColor->colorId;
    PlayToTheHands();
    const std::vector<UI::UiPaintChangeButton*> bottles = hud()->paletteButtons();
    ASSERT_FALSE(bottles.empty());
    EXPECT_EQ(bottles.front()->colorId, requested);
    EXPECT_TRUE(bottles.front()->isCorrectColor);
    // Plain polish has a single right colour, unlike nail art, where the base and the stencils
    // each add one.
    EXPECT_EQ(hud()->correctColorsCount, 1);
    for (size_t i = 0; i < bottles.size(); ++i) EXPECT_EQ(bottles[i]->glowUi->activeSelf(), i == 0) << i;
}

TEST_F(HudPaletteTest, APressSendsTheColoursPaintToneAndIdToTheTools) {
    PolishCustomer();
    PlayToTheHands();
    Run(1.0);
    RecordChoices();
    struct Case {
        ColorID id;
    };
    // Each colour differs from the one before it. This matters because pressing the bottle that is
    // already chosen raises no event, and a repeated colour would leave the list empty.
    for (const Case c : {Case{ColorID::Gloss_Purple}, Case{ColorID::Gloss_Blue}, Case{ColorID::Gloss_Red}}) {
        SCOPED_TRACE(Enums::EnumName(c.id));
        // Emptying the list first makes the size check count this colour's press alone.
        choices.clear();
        ASSERT_TRUE(Click("ColorButton." + Enums::EnumName(c.id))) << lastClickError;
        ASSERT_EQ(choices.size(), 1u);
        const auto expectedPaint = NailArt::ColorDataManager::Instance()->colorRefData->GetNailPaintFromId(c.id);
        ASSERT_NE(expectedPaint, nullptr);
        EXPECT_EQ(choices[0].texture, expectedPaint.get());
        EXPECT_EQ(choices[0].color, Catalogue(c.id)->nailPolishColor);
        EXPECT_EQ(choices[0].id, c.id);
        EXPECT_EQ(gm()->selectedColorId, c.id);
        // Walking over all the bottles also proves that the previous choice was closed. Checking
        // only the pressed one would miss two bottles standing open.
        for (UI::UiPaintChangeButton* b : hud()->paletteButtons()) {
            EXPECT_EQ(b->isSelected, b->colorId == c.id) << Enums::EnumName(b->colorId);
            EXPECT_EQ(b->selectedUi->activeSelf(), b->colorId == c.id);
        }
        // The chosen bottle is already open: pressing it again says nothing new.
        ASSERT_TRUE(Click("ColorButton." + Enums::EnumName(c.id))) << lastClickError;
        EXPECT_EQ(choices.size(), 1u);
    }
}

TEST_F(HudPaletteTest, ALockedColourIsNotChosenByAPress) {
    PolishCustomer();
    PlayToTheHands();
    Run(1.0);
    // The test depends on orange being locked in the catalogue as loaded, so it stops here if that
    // has changed.
    ASSERT_FALSE(Catalogue(ColorID::Gloss_Orange)->IsUnlocked());
    RecordChoices();
    // The click is expected to land, so the empty list below means that the press was refused as a
    // choice and not that it missed the bottle.
    ASSERT_TRUE(Click("ColorButton.Gloss_Orange")) << lastClickError;
    EXPECT_TRUE(choices.empty());
    EXPECT_EQ(Count("OnPaintColorChanged"), 0);
}

TEST_F(HudPaletteTest, AColourUnlockedByAVideoIsSavedAndChosenAtOnce) {
    PolishCustomer();
    PlayToTheHands();
    RecordChoices();
    NailArt::NailColorsData* orange = Catalogue(ColorID::Gloss_Orange);
    // Raising the reward signal directly takes the place of watching the video. It needs no
    // pointer, so the test does not wait for the bottles to roll in.
    ui()->OnColorUnlockedRewardedAd.Raise(orange);
    ASSERT_EQ(choices.size(), 1u);
    EXPECT_EQ(choices[0].id, ColorID::Gloss_Orange);
    EXPECT_TRUE(orange->IsUnlocked());
    // The search is on the raw stored text, so it depends on the record being written with no
    // space after the colon. The key is the colour's own name.
    EXPECT_NE(engine->prefs().GetString("Gloss_Orange", "").find("\"isUnlocked\":true"), std::string::npos);
    // The bottle is looked up after the signal, so the pointer is current even if the unlock
    // refilled the palette.
    UI::UiPaintChangeButton* bottle = Bottle(ColorID::Gloss_Orange);
    ASSERT_NE(bottle, nullptr);
    EXPECT_FALSE(bottle->lockedGroupUi->activeSelf());
    EXPECT_TRUE(bottle->isSelected);
}

TEST_F(HudPaletteTest, WithTheOncePanelTheFirstChoiceStartsTheBasePaintAndBringsTheBottle) {
    AbTestingManager::ab_color_panel_always_visible = Enums::NailPolishColorSelection::Once;
    PolishCustomer();
    PlayToTheHands();
    Run(1.0);
    EXPECT_FALSE(gm()->customerToolRequest) << "the bottle waits for the colour";
    ASSERT_TRUE(Click("ColorButton.Gloss_Blue")) << lastClickError;
    // Under this setting the first choice does two jobs: it picks the colour and it announces the
    // base paint, which brings the bottle to the hand.
    EXPECT_EQ(Count("OnBasePaintStarted"), 1);
    EXPECT_TRUE(gm()->customerToolRequest);
    // The base paint is the catalogue entry itself, so comparing pointers is enough.
    EXPECT_EQ(NailArt::ColorDataManager::Instance()->GetCurrentBasePaint(), Catalogue(ColorID::Gloss_Blue));
    Run(0.6);  // the palette slides away after the choice and comes back with the base paint done
    // No painting is done here. The signal stands for finished base paint and lets the palette
    // return for a second choice.
    gm()->OnBasePaintCompleted.Raise();
    Run(0.6);
    ASSERT_TRUE(Click("ColorButton.Gloss_Red")) << lastClickError;
    // Two events in total: one for blue and one for red.
    EXPECT_EQ(Count("OnPaintColorChanged"), 2);
    EXPECT_EQ(Count("OnBasePaintStarted"), 1) << "announced once per activity";
}

TEST_F(HudPaletteTest, HoldingTheBrushLetsTouchesThroughThePalette) {
    PolishCustomer();
    PlayToTheHands();
    Run(1.0);
    const glm::vec2 bottle = CentreOf("ColorButton.Gloss_Red");
    // The palette must catch the ray before the hold, or finding nothing during the hold would
    // prove nothing.
    ASSERT_NE(uiSystem->RaycastAt(bottle), nullptr);
    ui()->OnNailPolishHold.Raise();
    EXPECT_EQ(uiSystem->RaycastAt(bottle), nullptr) << "the brush paints over the palette while held";
    ui()->OnNailPolishLeft.Raise();
    EXPECT_NE(uiSystem->RaycastAt(bottle), nullptr);
}

TEST_F(HudPaletteTest, WithTheAutoHidePanelHoldingTheBrushSlidesThePaletteAway) {
    AbTestingManager::ab_color_panel_always_visible = Enums::NailPolishColorSelection::AutoHide;
    PolishCustomer();
    PlayToTheHands();
    Run(1.0);
    // Visible at first, so that its absence after the hold is a change made by the hold.
    ASSERT_TRUE(Visible("ColorButton.Gloss_Red"));
    ui()->OnNailPolishHold.Raise();
    // The palette slides instead of vanishing, so each check waits 0.6 seconds for the movement to
    // end.
    Run(0.6);
    EXPECT_FALSE(Visible("ColorButton.Gloss_Red"));
    ui()->OnNailPolishLeft.Raise();
    Run(0.6);
    EXPECT_TRUE(Visible("ColorButton.Gloss_Red"));
}

TEST_F(HudPaletteTest, TheHudStaysWholeOnScreensOfOtherShapes) {
    struct Case {
        int width;
        int height;
    };
    // The shapes run from tall and narrow (1080 x 2340, about 1 to 2.17) to wide (1200 x 1600, 1
    // to 1.33), so both a width limit and a height limit on the layout get tested.
    for (const Case c : {Case{540, 960}, Case{1080, 2340}, Case{720, 1280}, Case{1200, 1600}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        TearDown();
        SetUp();
        // The size is set on the new engine before the scene loads, so the interface is laid out
        // for this shape from the start.
        engine->viewport().SetSize({c.width, c.height});
        PolishCustomer();
        PlayToTheHands();
        Run(1.0);
        // Ends the activity but waits for the player, which brings up the done button. The forty
        // frames after it let the button settle before it is measured.
        gm()->OnActivityFinishButWait.Raise();
        Step(40);
        for (const char* name : {"ProgressBar.Panel", "NailPolishPalette", "DoneButton", "ColorButton.Gloss_Red"}) {
            np::RectTransform* rect = uiSystem->FindElement(name);
            ASSERT_NE(rect, nullptr) << name;
            // The corners are compared directly with the viewport's pixels, and a corner exactly
            // on an edge still counts as inside.
            for (const glm::vec3& corner : rect->GetWorldCorners()) {
                EXPECT_GE(corner.x, 0.0f) << name;
                EXPECT_LE(corner.x, static_cast<float>(c.width)) << name;
                EXPECT_GE(corner.y, 0.0f) << name;
                EXPECT_LE(corner.y, static_cast<float>(c.height)) << name;
            }
        }
        // The done button stays clear of the palette below it.
        const auto done = uiSystem->FindElement("DoneButton")->GetWorldCorners();
        const auto palette = uiSystem->FindElement("NailPolishPalette")->GetWorldCorners();
        // The first corner gives the lower edge and the second the upper edge. The button's lower
        // edge must be strictly above the palette's upper edge, so touching is not enough.
        EXPECT_GT(done[0].y, palette[1].y);
    }
}

class HudLevelFlowTest : public HudFixture {};

TEST_F(HudLevelFlowTest, PlayShowsForALoadedCustomerAndContinueAtTheLevelsEnd) {
    // With a single treatment, finishing it completes the whole level, and the delay before
    // Continue starts from there.
    SetRequests(1, {"NailPolishRemover"});
    LoadScene();
    EXPECT_TRUE(Visible("PlayButton"));
    EXPECT_FALSE(Visible("ContinueButton"));
    ASSERT_TRUE(Click("PlayButton")) << lastClickError;
    EXPECT_EQ(Count("OnPlayLevelButtonPress"), 1);
    EXPECT_FALSE(Visible("PlayButton"));

    Run(2.0);
    gm()->OnActivityFinish.Raise();
    // The wait is split around the delay: it stops half a second early, and the next 0.6 seconds
    // pass it by 0.1. Both times follow the configured delay, so changing that value does not
    // break the test.
    Run(gm()->levelCompleteUIDelay - 0.5);
    EXPECT_FALSE(Visible("ContinueButton")) << "not before the level is complete";
    Run(0.6);
    ASSERT_EQ(Count("OnLevelComplete"), 1);
    EXPECT_TRUE(Visible("ContinueButton"));
    ASSERT_TRUE(Click("ContinueButton")) << lastClickError;
    EXPECT_EQ(Count("OnCollectRewardButtonPress"), 1);
    EXPECT_FALSE(Visible("ContinueButton"));

    // The next customer arrives and Play comes back for her.
    Run(3.0);
    // One start belongs to the first customer and one to the next, so the count of two shows that
    // the second level began once.
    EXPECT_EQ(Count("OnGameStarted"), 2);
    EXPECT_TRUE(Visible("PlayButton"));
}

TEST_F(HudLevelFlowTest, ThePressedButtonsCountAsThePointerBeingOverTheInterface) {
    SetRequests(1, {"NailPolish"});
    LoadScene();
    // Presses at a point for one frame and asks about the pointer before letting go. The question
    // has to come first, because the release completes the click and may hide the very button
    // being asked about.
    auto pressOn = [&](glm::vec2 at) {
        pointer->ReportPosition(at);
        pointer->ReportPressed(true);
        Step();
        const bool over = uiSystem->IsPointerOverUi();
        pointer->ReportPressed(false);
        Step();
        return over;
    };
    // The middle of the customer view has no interface on it.
    EXPECT_FALSE(pressOn({270.0f, 520.0f}));
    EXPECT_TRUE(pressOn(CentreOf("PlayButton")));
    // That press was a real click: the level started.
    EXPECT_EQ(Count("OnPlayLevelButtonPress"), 1);
    Run(3.0);
    EXPECT_TRUE(pressOn(CentreOf("ColorButton.Gloss_White")));
    EXPECT_EQ(gm()->selectedColorId, ColorID::Gloss_White);
    gm()->OnActivityFinishButWait.Raise();
    Step();
    EXPECT_TRUE(pressOn(CentreOf("DoneButton")));
    EXPECT_EQ(Count("ActivityDonePressed"), 1);
    // The level's end is waited out with 0.2 seconds to spare, so Continue is on screen before its
    // centre is looked up.
    Run(gm()->levelCompleteUIDelay + 0.2);
    EXPECT_TRUE(pressOn(CentreOf("ContinueButton")));
    EXPECT_EQ(Count("OnCollectRewardButtonPress"), 1);
}

}  // namespace
