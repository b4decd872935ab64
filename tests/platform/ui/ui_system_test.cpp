/*
 * Checks how the interface decides what is drawn, what a touch lands on and what a click by name
 * does, using one small scene of backdrop, panel, button and label on a 540 by 960 screen. Tests
 * change the scene, then compare the draw list with the raycast answers, since canvases, groups
 * and masks affect both. Clicks by name are queued first and then played out through the pointer
 * by running frames, so their effect shows only after the frames have run.
 */
#include <functional>
#include <string>
#include <vector>

#include "platform/log/log.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_test_scene.h"

namespace {

using np::testing::UiTest;

// The quad drawn with this bottom-left corner, or null.
const np::Quad2D* QuadAt(const np::DrawList2D& list, glm::vec2 bottomLeft) {
    // The result points into the list, so callers that go on to use it keep the list in a
    // variable. Exact comparison works because the scene's corners fall on whole numbers.
    for (const np::Quad2D& q : list.quads()) {
        if (q.corners[0] == bottomLeft) return &q;
    }
    return nullptr;
}

// A screen with a full-screen backdrop that takes touches, a panel with a button, and a
// label that does not take touches.
class UiSceneTest : public UiTest {
protected:
    // The comments give screen pixels, which the tests use directly as touch positions. The
    // backdrop stops at y 240, so above it a touch outside the panel meets nothing.
    void SetUp() override {
        canvas = &MakeCanvas("Hud");
        backdrop = &MakeRect("Backdrop", canvas->rectTransform(), {0, 0}, {1, 0.25f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        Add<np::Image>(*backdrop);  // covers y 0..240
        panel = &MakeBox("Panel", canvas->rectTransform(), {0, 0}, {300, 300});  // (120,330)-(420,630)
        panelImage = &Add<np::Image>(*panel);
        buttonRect = &MakeBox("OkButton", *panel, {0, -100}, {120, 60});  // (210,350)-(330,410)
        Add<np::Image>(*buttonRect);
        button = &Add<np::Button>(*buttonRect);
        button->onClick.Add([this] { ++okClicks; });
        label = &MakeBox("Title", canvas->rectTransform(), {0, 400}, {300, 80});  // (120,840)-(420,920)
        Add<np::Text>(*label).text = "Nail Parlour";
    }

    np::Canvas* canvas = nullptr;
    np::RectTransform* backdrop = nullptr;
    np::RectTransform* panel = nullptr;
    np::Image* panelImage = nullptr;
    np::RectTransform* buttonRect = nullptr;
    np::Button* button = nullptr;
    np::RectTransform* label = nullptr;
    int okClicks = 0;
};

TEST_F(UiSceneTest, PointerOverTheInterfaceForEachPointerAndTouchPhase) {
    struct Case {
        std::string name;
        glm::vec2 at;
        bool pressed;
        bool over;         // default pointer
        bool overFinger0;  // pointer 0: only while a touch exists
    };
    const std::vector<Case> cases = {
        {"hovering the button", {270, 380}, false, true, false},
        {"touching the button", {270, 380}, true, true, true},
        {"touching the panel", {150, 600}, true, true, true},
        {"touching the backdrop", {20, 20}, true, true, true},
        {"touching the parlour", {20, 700}, true, false, false},
        {"touching a label", {270, 880}, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PointerAt(c.at);
        pointer.ReportPressed(c.pressed);
        // Reports only take effect in a frame, so each case runs one after pressing and another
        // after releasing; otherwise a touch would carry over into the next case.
        Frame();
        EXPECT_EQ(ui.IsPointerOverUi(-1), c.over);
        EXPECT_EQ(ui.IsPointerOverUi(0), c.overFinger0);
        EXPECT_EQ(ui.IsPointerOverUi(), c.over || c.overFinger0);
        EXPECT_FALSE(ui.IsPointerOverUi(3));
        pointer.ReportPressed(false);
        Frame();
    }
    // The first frame of a touch counts.
    Press({270, 380});
    EXPECT_EQ(pointer.firstTouchPhase(), np::PointerInput::TouchPhase::Began);
    EXPECT_TRUE(ui.IsPointerOverUi());
    EXPECT_TRUE(np::UiSystem::IsPointerOverUiOf(engine));
    // Hidden elements take no touches.
    panel->gameObject().SetActive(false);
    // The pointer stays where it was; the call is there to run a frame with the panel hidden.
    // Nothing else lies at y 380, so the answer becomes false.
    MoveTo({270, 380});
    EXPECT_FALSE(ui.IsPointerOverUi());
}

TEST_F(UiSceneTest, GroupsMultiplyAlphaAndDecideWhetherTouchesStop) {
    auto& outer = Add<np::CanvasGroup>(*panel);
    auto& inner = Add<np::CanvasGroup>(*buttonRect);
    outer.alpha = 0.5f;
    inner.alpha = 0.5f;
    buttonRect->gameObject().GetComponent<np::Image>()->color.a = 0.8f;
    const glm::vec2 okCorner(210, 350);
    const np::DrawList2D both = Draw();
    ASSERT_NE(QuadAt(both, okCorner), nullptr);
    // Both groups and the image's own alpha multiply: 0.5 * 0.5 * 0.8 = 0.2. Once the inner group
    // ignores its parents, 0.5 * 0.8 = 0.4 is left.
    EXPECT_FLOAT_EQ(QuadAt(both, okCorner)->color.a, 0.5f * 0.5f * 0.8f);
    inner.ignoreParentGroups = true;
    const np::DrawList2D own = Draw();
    ASSERT_NE(QuadAt(own, okCorner), nullptr);
    EXPECT_FLOAT_EQ(QuadAt(own, okCorner)->color.a, 0.5f * 0.8f);

    // A group that lets touches through: the press lands on what lies beneath.
    outer.blocksRaycasts = false;
    // Has to be undone first, or the outer group's setting would not reach the button.
    inner.ignoreParentGroups = false;
    // Nothing lies beneath the button at y 380, so the ray finds nothing, while y 100 still hits
    // the backdrop.
    EXPECT_EQ(ui.RaycastAt({270, 380}), nullptr);
    EXPECT_EQ(ui.RaycastAt({270, 100}), &backdrop->gameObject());
    Tap({270, 380});
    EXPECT_EQ(okClicks, 0);
    outer.blocksRaycasts = true;

    // Fully transparent groups draw nothing but still stop touches.
    outer.alpha = 0.0f;
    EXPECT_EQ(QuadAt(Draw(), okCorner), nullptr);
    Tap({270, 380});
    EXPECT_EQ(okClicks, 1);
}

TEST_F(UiSceneTest, NestedCanvasesAndSortingDecideWhatIsDrawnAndOnTop) {
    auto& nested = Add<np::Canvas>(*panel);
    // The count is taken with the nested canvas already in place, so the difference below comes
    // from switching it off alone.
    const size_t all = Draw().quads().size();
    nested.SetEnabled(false);
    EXPECT_EQ(Draw().quads().size(), all - 2) << "the panel and its button are hidden";
    EXPECT_EQ(ui.RaycastAt({270, 380}), nullptr);
    EXPECT_TRUE(panel->gameObject().activeInHierarchy()) << "objects stay active";
    nested.SetEnabled(true);

    // A second top canvas over the first; then sorted below it.
    np::Canvas& popup = MakeCanvas("Popup");
    np::RectTransform& veil = MakeRect("Veil", popup.rectTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Add<np::Image>(veil);
    EXPECT_EQ(ui.RaycastAt({270, 380}), &veil.gameObject());
    // Quads are listed in drawing order, so the last one is on top. A top right corner of (540,
    // 960) marks the veil, as the backdrop ends at y 240.
    EXPECT_EQ(Draw().quads().back().corners[2], glm::vec2(540, 960));
    popup.sortingOrder = -1;
    EXPECT_EQ(ui.RaycastAt({270, 380}), &buttonRect->gameObject());
    EXPECT_EQ(Draw().quads().front().corners[2], glm::vec2(540, 960));

    // A nested canvas with its own order lifts its subtree above other top canvases.
    nested.overrideSorting = true;
    nested.sortingOrder = 5;
    // Puts the popup above the first canvas again, so the button can only win through the nested
    // canvas's own order, 5 against 1.
    popup.sortingOrder = 1;
    EXPECT_EQ(ui.RaycastAt({270, 380}), &buttonRect->gameObject());
}

TEST_F(UiSceneTest, MasksClipDrawingAndTouches) {
    Add<np::RectMask>(*panel);
    // Its centre is at (420, 480), right on the panel's edge, so it spans x 370 to 470 and the
    // mask cuts it at 420. The two rays hit either side of that line.
    np::RectTransform& sticker = MakeBox("Sticker", *panel, {150, 0}, {100, 100});  // half outside the panel
    Add<np::Image>(sticker);
    EXPECT_EQ(ui.RaycastAt({400, 480}), &sticker.gameObject());
    EXPECT_EQ(ui.RaycastAt({450, 480}), nullptr);
    const np::DrawList2D list = Draw();
    const np::Quad2D* q = QuadAt(list, {370, 430});
    ASSERT_NE(q, nullptr);
    // The clip is a corner and a size, not two corners: the panel starts at (120, 330) and is 300
    // by 300.
    EXPECT_EQ(q->clip, glm::vec4(120, 330, 300, 300));
    EXPECT_EQ(QuadAt(list, {210, 350})->clip, glm::vec4(120, 330, 300, 300));
    EXPECT_EQ(QuadAt(list, {0, 0})->clip, glm::vec4(0)) << "outside the mask nothing is clipped";
}

TEST_F(UiSceneTest, ElementsAreFoundByNameWhenActiveAndVisible) {
    EXPECT_EQ(ui.FindElement("OkButton"), buttonRect);
    EXPECT_EQ(ui.FindElement("Title"), label);
    EXPECT_EQ(ui.FindElement("Nope"), nullptr);
    // Another element of the same name earlier in the hierarchy wins while it can be seen.
    np::RectTransform& twin = MakeBox("OkButton", *backdrop, {0, 0}, {50, 50});
    EXPECT_EQ(ui.FindElement("OkButton"), &twin);
    twin.gameObject().SetActive(false);
    EXPECT_EQ(ui.FindElement("OkButton"), buttonRect);
    twin.gameObject().SetActive(true);
    Add<np::CanvasGroup>(twin).alpha = 0.0f;
    EXPECT_EQ(ui.FindElement("OkButton"), buttonRect);
    // Off the screen does not count either.
    panel->SetAnchoredPosition({1000, 0});
    EXPECT_EQ(ui.FindElement("OkButton"), nullptr);
}

// The same scene under a suite name of its own, for clicks asked for by element name.
class NamedClickTest : public UiSceneTest {};

TEST_F(NamedClickTest, AClickByNamePressesAndReleasesOverTwoFrames) {
    std::string error;
    // Queueing only records the click; the pointer does not move or press until the next frame.
    ASSERT_TRUE(ui.QueueClick("OkButton", &error)) << error;
    EXPECT_TRUE(ui.clickPending());
    Frame();  // the press
    EXPECT_TRUE(pointer.GetMouseButtonDown());
    EXPECT_EQ(pointer.mousePosition(), glm::vec2(270, 380));
    EXPECT_EQ(okClicks, 0);
    Frame();  // the release
    EXPECT_TRUE(pointer.GetMouseButtonUp());
    EXPECT_EQ(okClicks, 1);
    // Extra frames show that the click is not repeated and that the button does not stay down.
    Frames(3);
    EXPECT_EQ(okClicks, 1);
    EXPECT_FALSE(ui.clickPending());
    EXPECT_FALSE(pointer.GetMouseButton());
}

TEST_F(NamedClickTest, ClicksAskedForTogetherHappenOneAfterTheOther) {
    // Centred at (270, 130), over the backdrop but clear of the panel, so the two buttons do not
    // cover each other.
    np::RectTransform& other = MakeBox("ShopButton", canvas->rectTransform(), {0, -350}, {100, 60});
    Add<np::Image>(other);
    std::vector<std::string> order;
    button->onClick.Add([&] { order.push_back("ok"); });
    Add<np::Button>(other).onClick.Add([&] { order.push_back("shop"); });
    std::string error;
    ASSERT_TRUE(ui.QueueClick("OkButton", &error)) << error;
    ASSERT_TRUE(ui.QueueClick("ShopButton", &error)) << error;
    ASSERT_TRUE(ui.QueueClick("OkButton", &error)) << error;
    // Three clicks of two frames each need at least 6 frames. The limit of 12 makes a queue that
    // never empties fail the test instead of hanging it.
    for (int i = 0; i < 12 && ui.clickPending(); ++i) Frame();
    Frame();
    EXPECT_EQ(order, (std::vector<std::string>{"ok", "shop", "ok"}));
}

TEST_F(NamedClickTest, NoClickWhileThePointerIsHeldDown) {
    // Held by a script's own "down": a click would only release that press.
    Press({20, 20});
    std::string error;
    // The click is refused at once and not kept for later, so it has to be asked for again after
    // the release.
    EXPECT_FALSE(ui.QueueClick("OkButton", &error));
    EXPECT_EQ(error, "cannot press \"OkButton\" while the pointer is held down (release it first)");
    Release();
    EXPECT_TRUE(ui.QueueClick("OkButton", &error)) << error;
    Frames(2);
    EXPECT_EQ(okClicks, 1);
}

TEST_F(NamedClickTest, ElementsThatCannotBeClickedSayWhy) {
    np::RectTransform& hiddenChild = MakeBox("HiddenButton", *panel, {0, 50}, {80, 40});
    hiddenChild.gameObject().SetActive(false);
    // Without an Image the sheet takes no touches, so it covers nothing until the fourth case adds
    // one.
    np::RectTransform& sheet = MakeBox("Sheet", canvas->rectTransform(), {0, 0}, {300, 300});
    (void)sheet;
    struct Case {
        std::string name;
        std::function<void()> setup;
        std::string message;
    };
    // Order matters, as each setup changes the scene the earlier ones left. The fifth case
    // switches the sheet off before making the panel transparent, and the sixth restores the alpha
    // before moving the panel, so that one reason holds at a time.
    const std::vector<Case> cases = {
        {"Nope", [] {}, "no interface element named \"Nope\""},
        {"HiddenButton", [] {}, "interface element \"HiddenButton\" is hidden (it or a parent is switched off)"},
        {"Title", [] {}, "interface element \"Title\" takes no touches at its centre (270, 880)"},
        {"OkButton", [&] { Add<np::Image>(sheet); },
         "interface element \"OkButton\" is covered by \"Sheet\" at its centre (270, 380)"},
        {"OkButton", [&] { sheet.gameObject().SetActive(false); Add<np::CanvasGroup>(*panel).alpha = 0.0f; },
         "interface element \"OkButton\" is fully transparent"},
        {"OkButton", [&] { panel->gameObject().GetComponent<np::CanvasGroup>()->alpha = 1.0f;
                           panel->SetAnchoredPosition({0, -900}); },
         "interface element \"OkButton\" is off the screen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + ": " + c.message);
        // Setups run here, not when the table is built, so a change takes effect just before the
        // click it belongs to.
        c.setup();
        std::string error;
        EXPECT_FALSE(ui.QueueClick(c.name, &error));
        // Compares only the beginning, so a message may go on with more detail.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
        EXPECT_FALSE(ui.clickPending());
    }
}

}  // namespace
