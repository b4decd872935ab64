// The palette's order with and without the recommendation, and the mends that keep it honest:
// the open bottle is the colour that paints, the customer judges the colour the brush really
// paints, the palette takes touches at every treatment's start, presses before the camera has
// arrived do nothing, and the stored colour records are in force from the first customer on.
#include <gtest/gtest.h>

#include "game_core/records/stencil_design_data_per_level.h"
#include "nail_model/color_data_manager.h"
#include "platform/json/json_record.h"
#include "platform/ui/image.h"
#include "services/sound_manager.h"
#include "ui/hud_fixture.h"

namespace {

using Enums::AbTestingManager;
using Enums::ColorID;

// Each test asks for its treatments, plays to the hands and then compares the bottles, the
// selected colour and the event counts. Tests that loop over cases call TearDown and SetUp
// themselves, because googletest runs those once per test and not once per case.
class PaletteChoiceTest : public HudFixture {
protected:
    // The requests are set before the scene loads, so the first customer is already in the scene
    // with these treatments when a test presses Play. Passing the same tool twice gives two
    // painting treatments in a row.
    void PolishCustomer(std::vector<std::string> tools = {"NailPolish", "NailPolishRemover"}) {
        SetRequests(1, std::move(tools));
        LoadScene();
    }
    // Returns the live catalogue entry, not a copy. Setting isUnlocked through it changes the same
    // record that the palette reads when it is filled.
    NailArt::NailColorsData* Catalogue(ColorID id) { return content->colors->GetSpecificColor(id); }
    // Takes at most the given number of ids from the front. A palette with fewer bottles gives a
    // shorter list, so comparing it with nine expected colours fails on a short palette as well as
    // on a wrong order.
    std::vector<ColorID> PaletteOrder(size_t first) {
        std::vector<ColorID> ids;
        for (UI::UiPaintChangeButton* b : hud()->paletteButtons()) {
            if (ids.size() < first) ids.push_back(b->colorId);
        }
        return ids;
    }
    // Collects all bottles marked as selected instead of the first one found, so a test can tell
    // none, one and several apart.
    std::vector<UI::UiPaintChangeButton*> Selected() {
        std::vector<UI::UiPaintChangeButton*> out;
        for (UI::UiPaintChangeButton* b : hud()->paletteButtons()) {
            if (b->isSelected) out.push_back(b);
        }
        return out;
    }
};

TEST_F(PaletteChoiceTest, OrderPutsUnlockedColoursFirstAndTheRequestedOnesInFrontWhenRecommended) {
    using C = ColorID;
    struct Case {
        const char* what;
        int recommend;
        bool nailArtBase;
        std::vector<C> firstNine;
        int correctCount;
    };
    // Glitter_Blue is unlocked too (a gift): it joins the unlocked colours in catalogue order.
    const std::vector<C> unlockedFirst = {C::Gloss_Red,  C::Gloss_White, C::Gloss_Purple, C::Gloss_Blue, C::Gloss_Yellow,
                                          C::Gloss_Green, C::Glitter_Blue, C::Gloss_Orange, C::Gloss_Cyan};
    // The requested colours trade places with those in front; nothing is shifted along. With
    // Gloss_Cyan asked for, it swaps with Gloss_Red, which lands in ninth place. For nail art,
    // Blue swaps with Red, then Yellow with White, then White with Purple, then Glitter_Blue with
    // Red, which gives Blue, Yellow, White, Glitter_Blue, Purple, Green, Red, Orange, Cyan.
    const std::vector<Case> cases = {
        {"polish, no recommendation", 0, false, unlockedFirst, 0},
        {"nail art, no recommendation", 0, true, unlockedFirst, 0},
        {"polish asking for a locked colour", 1, false,
         {C::Gloss_Cyan, C::Gloss_White, C::Gloss_Purple, C::Gloss_Blue, C::Gloss_Yellow, C::Gloss_Green, C::Glitter_Blue,
          C::Gloss_Orange, C::Gloss_Red},
         1},
        {"nail art: base, then stencils 1 to 3", 1, true,
         {C::Gloss_Blue, C::Gloss_Yellow, C::Gloss_White, C::Glitter_Blue, C::Gloss_Purple, C::Gloss_Green, C::Gloss_Red,
          C::Gloss_Orange, C::Gloss_Cyan},
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new fixture for each case keeps the unlock and the order made by the previous case out
        // of this one.
        TearDown();
        SetUp();
        AbTestingManager::ab_recommend_color = c.recommend;
        Catalogue(C::Glitter_Blue)->isUnlocked = true;
        PolishCustomer();
        PlayToTheHands();
        GameLoop::StencilDesignDataPerLevel design;
        design.baseColorId = C::Gloss_Blue;
        // The order of these entries matters: with the base colour in front, they are the second,
        // third and fourth bottles expected when recommending.
        for (C stencil : {C::Gloss_Yellow, C::Gloss_White, C::Glitter_Blue}) design.stencilsCompleteDesign.push_back({nullptr, false, stencil});
        if (c.nailArtBase) {
            // The customer record holds only a pointer to this local design. It has to be cleared
            // at the end of the pass, before the design goes out of scope.
            gm()->customerData->stencilDesign = &design;
            hud()->_currentActivity = Tool("NailArtBrush");
        } else {
            gm()->nailPolishPreviewColor = Catalogue(C::Gloss_Cyan);
        }
        // Playing to the hands has already filled the palette once, for the colour drawn at load.
        // The index goes back to the first expected colour so that the second filling starts from
        // the same state as the first.
        hud()->correctNailPolishColorButtonIndex = 0;
        hud()->PopulateColorsFromDatabase();
        EXPECT_EQ(PaletteOrder(9), c.firstNine);
        EXPECT_EQ(hud()->correctColorsCount, c.correctCount);
        const std::vector<UI::UiPaintChangeButton*> bottles = hud()->paletteButtons();
        for (size_t i = 0; i < bottles.size(); ++i) {
            // The flagged bottles must be exactly the leading ones. A count of 4 means indices 0
            // to 3 are correct and 4 onward are not; a count of 0 means no bottle is.
            EXPECT_EQ(bottles[i]->isCorrectColor, static_cast<int>(i) < c.correctCount) << i;
            EXPECT_EQ(bottles[i]->glowUi->activeSelf(), c.recommend == 1 && i == 0) << "only the next expected colour glows";
        }
        gm()->customerData->stencilDesign = nullptr;
    }
}

TEST_F(PaletteChoiceTest, TheOpenBottleIsTheColourThatPaints) {
    struct Case {
        int recommend;
        int defaultOpen;
    };
    // Each pair turns at most one setting off, so a failure points at the recommendation or at the
    // open bottle.
    for (const Case c : {Case{1, 1}, Case{0, 1}, Case{1, 0}}) {
        SCOPED_TRACE("recommend " + std::to_string(c.recommend) + ", bottle open " + std::to_string(c.defaultOpen));
        TearDown();
        SetUp();
        AbTestingManager::ab_recommend_color = c.recommend;
        AbTestingManager::ab_default_bottle_open = c.defaultOpen;
        PolishCustomer();
        // The wish is replaced before the camera reaches the hands, so the palette is first filled
        // with blue as the requested colour.
        gm()->nailPolishPreviewColor = Catalogue(ColorID::Gloss_Blue);
        PlayToTheHands();
        Run(1.0);
        ASSERT_TRUE(gm()->customerToolRequest);
        const std::vector<UI::UiPaintChangeButton*> open = Selected();
        if (c.defaultOpen == 1) {
            // One bottle exactly: two open bottles would leave it unclear which colour the brush
            // carries.
            ASSERT_EQ(open.size(), 1u);
            EXPECT_EQ(open[0]->colorId, gm()->selectedColorId) << "what shows as chosen is what paints";
        } else {
            EXPECT_TRUE(open.empty());
        }
        // The requested bottle, recommended or not, takes its press and paints.
        ASSERT_TRUE(Click("ColorButton.Gloss_Blue")) << lastClickError;
        // The count covers the whole case, including any event raised before the press. It has to
        // be one whether or not blue was the bottle that stood open at the start.
        EXPECT_EQ(Count("OnPaintColorChanged"), 1);
        EXPECT_EQ(gm()->selectedColorId, ColorID::Gloss_Blue);
        EXPECT_TRUE(gm()->CheckIfUsingSameNailPolishColor());
        ASSERT_EQ(Selected().size(), 1u);
        EXPECT_EQ(Selected()[0]->colorId, ColorID::Gloss_Blue);
        // Pressing the chosen bottle again: no sound, no event.
        const size_t clicks = Sounds::SoundManager::Instance()->buttonClickAudioSource.history().size();
        ASSERT_TRUE(Click("ColorButton.Gloss_Blue")) << lastClickError;
        EXPECT_EQ(Count("OnPaintColorChanged"), 1);
        // The history size was noted after the first press, so an extra entry could only come from
        // the second one.
        EXPECT_EQ(Sounds::SoundManager::Instance()->buttonClickAudioSource.history().size(), clicks);
    }
}

TEST_F(PaletteChoiceTest, WithTheOncePanelTheCustomerJudgesTheColourTheBrushPaints) {
    // This setting is chosen before the scene loads, so the first treatment already waits for a
    // colour before its bottle comes.
    AbTestingManager::ab_color_panel_always_visible = Enums::NailPolishColorSelection::Once;
    PolishCustomer();
    gm()->nailPolishPreviewColor = Catalogue(ColorID::Gloss_Red);
    PlayToTheHands();
    Run(1.0);
    ASSERT_TRUE(Click("ColorButton.Gloss_Blue")) << lastClickError;
    Run(1.5);  // the bottle flies in with the chosen colour
    ASSERT_TRUE(gm()->customerToolRequest);
    EXPECT_EQ(gm()->selectedColorId, ColorID::Gloss_Blue) << "the bottle's arrival must not reset the choice";
    // The comparison is between the wish, red, and the selected colour, blue. If the arriving
    // bottle put its own colour back, the customer would judge a colour the player did not choose.
    EXPECT_FALSE(gm()->CheckIfUsingSameNailPolishColor()) << "blue was painted where red was asked";
}

// Two polish treatments in a row are needed here: the second one shows the palette again, so
// anything the first left switched off would be noticed.
TEST_F(PaletteChoiceTest, EveryTreatmentStartsWithThePaletteAndDoneTakingTouches) {
    PolishCustomer({"NailPolish", "NailPolish"});
    PlayToTheHands();
    Run(1.0);
    // The finger holds the brush when the treatment ends: the release never comes.
    ui()->OnNailPolishHold.Raise();
    // This confirms that the hold really made the palette let touches through. Without it, the
    // later check could pass although nothing had ever been switched off.
    ASSERT_EQ(uiSystem->RaycastAt(CentreOf("ColorButton.Gloss_Red")), nullptr);
    gm()->OnActivityFinish.Raise();
    // Long enough for the old bottle to leave and the next one, with its palette, to come in.
    Run(2.5);
    ASSERT_TRUE(hud()->isPaletteShown());
    EXPECT_NE(uiSystem->RaycastAt(CentreOf("ColorButton.Gloss_Red")), nullptr) << "the next treatment's palette is not deaf";
    EXPECT_TRUE(hud()->activityDoneFace->raycastTarget);
    ASSERT_TRUE(Click("ColorButton.Gloss_White")) << lastClickError;
    EXPECT_EQ(Count("OnPaintColorChanged"), 1);
}

TEST_F(PaletteChoiceTest, ATouchWhileTheBottlesFlyIsNoHoldAndLeavesThePaletteListening) {
    PolishCustomer({"NailPolish", "NailPolish"});
    PlayToTheHands();
    Run(1.0);
    gm()->OnActivityFinish.Raise();  // the first bottle flies out, the next one flies in
    // Five frames are few enough that the bottles are still in flight when the finger comes down.
    Step(5);
    // The count before the touch is kept, so the checks below measure only what this touch adds.
    const int holds = Count("OnNailPolishHold");
    pointer->ReportPosition(glm::vec2(270.0f, 480.0f));  // on the hands, off the interface
    pointer->ReportPressed(true);
    Run(1.5);  // held through both flights
    EXPECT_EQ(Count("OnNailPolishHold"), holds) << "a bottle that is not in the hand is not held";
    pointer->ReportPressed(false);
    Step(3);
    ASSERT_TRUE(hud()->isPaletteShown());
    EXPECT_NE(uiSystem->RaycastAt(CentreOf("ColorButton.Gloss_Red")), nullptr);
    ASSERT_TRUE(Click("ColorButton.Gloss_White")) << lastClickError;
    EXPECT_EQ(Count("OnPaintColorChanged"), 1);
    // A hold of the bottle in hand ends with a release even when the bottle is taken away.
    pointer->ReportPosition(glm::vec2(270.0f, 480.0f));
    // The move gets a frame of its own, so the press begins with the pointer already in place.
    Step();
    pointer->ReportPressed(true);
    Step(2);
    ASSERT_EQ(Count("OnNailPolishHold"), holds + 1);
    gm()->customerToolRequest->SetActive(false);
    // Comparing the totals shows that no hold is left without its release. The check comes before
    // the pointer is lifted, so the release can only have come from taking the bottle away.
    EXPECT_EQ(Count("OnNailPolishLeft"), Count("OnNailPolishHold"));
    pointer->ReportPressed(false);
    Step(2);
}

TEST_F(PaletteChoiceTest, APressWhileTheCameraMovesToTheHandsDoesNothing) {
    PolishCustomer();
    ASSERT_TRUE(Click("PlayButton")) << lastClickError;
    // Ten frames after Play the camera is on its way but has not arrived, which the next check
    // confirms.
    Step(10);
    ASSERT_FALSE(gm()->isCameraFocused());
    EXPECT_FALSE(Click("ColorButton.Gloss_Blue"));
    EXPECT_EQ(Count("OnPaintColorChanged"), 0);
    Run(2.0);
    ASSERT_TRUE(gm()->isCameraFocused());
    // The extra second lets the bottles roll in after the camera has arrived, so the same click
    // that failed before can now land.
    Run(1.0);
    ASSERT_TRUE(Click("ColorButton.Gloss_Blue")) << lastClickError;
    EXPECT_EQ(Count("OnPaintColorChanged"), 1);
}

TEST_F(PaletteChoiceTest, StoredColourRecordsAreInForceBeforeTheFirstCustomerAsks) {
    // A player who has unlocked every colour, from a save with progress.
    StartAt(40);
    for (const auto& color : content->colors->nailColorOptions) {
        // A copy is changed, so the catalogue in memory keeps its locks and only the stored
        // records say unlocked. The checks after loading then prove that the records were read.
        NailArt::NailColorsData stored = *color;
        stored.isUnlocked = true;
        engine->prefs().SetString(stored.Key(), np::ToJsonText(stored));
    }
    LoadScene();
    for (const auto& color : content->colors->nailColorOptions) EXPECT_TRUE(color->IsUnlocked()) << color->Key();
    EXPECT_FALSE(content->colors->CheckIfHasLockedColor());
    // The first customer may have no colour wish, so the check applies only when one was drawn.
    if (gm()->nailPolishPreviewColor) {
        EXPECT_TRUE(gm()->nailPolishPreviewColor->IsUnlocked());
    }
}

}  // namespace
