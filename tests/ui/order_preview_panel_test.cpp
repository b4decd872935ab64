// The order card: the requested polish shown by its colour and its name once the camera is at
// the hands, for customers who asked for polish, and gone when the level ends.
#include "nail_model/nail_colors_data.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ui/hud_fixture.h"
#include "ui/order_preview_panel.h"

namespace {

class OrderPreviewPanelTest : public HudFixture {
protected:
    // The component sits on the HUD's own object, not on the panel it shows, so it can be found
    // while the card is hidden.
    UI::OrderPreviewPanel* order() { return hud() ? hud()->gameObject().GetComponent<UI::OrderPreviewPanel>() : nullptr; }
};

TEST_F(OrderPreviewPanelTest, ThePolishAskedForShowsInItsColourAndByNameBesideTheBar) {
    // The polish is the second request, so the card must appear although another treatment comes
    // first.
    SetRequests(1, {"NailPolishRemover", "NailPolish"});
    LoadScene();
    ASSERT_NE(order(), nullptr);
    EXPECT_FALSE(Visible("OrderPreview.Panel")) << "not before the hands view";
    PlayToTheHands();
    Run(0.1);
    const NailArt::NailColorsData* wanted = gm()->nailPolishPreviewColor;
    ASSERT_NE(wanted, nullptr);
    EXPECT_TRUE(Visible("OrderPreview.Panel"));
    // The expected name comes from the same function the card relies on, so this checks the
    // wiring; the function's results have their own test below.
    EXPECT_EQ(order()->colourName->text, UI::OrderPreviewPanel::ColourNameOf(wanted->Key()));
    EXPECT_FALSE(order()->colourName->text.empty());
    EXPECT_EQ(order()->bottle->color, wanted->nailPolishColor);
    gm()->OnGameFinish.Raise();
    // Checked without stepping a frame: the event itself has to hide the card.
    EXPECT_FALSE(Visible("OrderPreview.Panel")) << "gone when the level ends";
}

TEST_F(OrderPreviewPanelTest, NoCardForACustomerWhoWantsNoPolish) {
    SetRequests(1, {"NailPolishRemover"});
    LoadScene();
    PlayToTheHands();
    Run(0.1);
    EXPECT_FALSE(Visible("OrderPreview.Panel"));
}

TEST(OrderPreviewColourName, ReadsTheColourNotTheFinish) {
    struct Case {
        const char* id;
        const char* name;
    };
    // The part before the first underscore is dropped and later underscores become spaces. Coral
    // has no prefix to drop, and Gloss_ has nothing after it, so its whole text is kept.
    for (const Case c : {Case{"Gloss_Red", "Red"}, Case{"Gloss_Baby_Pink", "Baby Pink"}, Case{"Coral", "Coral"},
                         Case{"Gloss_", "Gloss "}}) {
        EXPECT_EQ(UI::OrderPreviewPanel::ColourNameOf(c.id), c.name) << c.id;
    }
}

}  // namespace
