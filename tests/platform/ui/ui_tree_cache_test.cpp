// The interface keeps the elements it found, and its index by name, between layouts; what it
// keeps must always match a tree found afresh, whatever changed in between.
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/ui_test_scene.h"
#include "platform/ui/ui_tree.h"

namespace {

using np::testing::UiTest;

// Builds a second tree from the engine's present state and compares it with the kept one, node by
// node in order. Values are compared exactly, without a tolerance, so a value left over from an
// earlier layout shows even when it is nearly right. The size is asserted first because the loop
// indexes both lists; a failed assertion leaves only this helper, and the calling test goes on.
void ExpectSameTree(const np::UiTree& kept, np::Engine& engine, const std::string& after) {
    np::UiTree fresh;
    fresh.Build(engine);
    ASSERT_EQ(kept.nodes().size(), fresh.nodes().size()) << "after " << after;
    for (size_t i = 0; i < fresh.nodes().size(); ++i) {
        const np::UiNode& a = kept.nodes()[i];
        const np::UiNode& b = fresh.nodes()[i];
        // The name comes from the fresh node, since the kept one may point to a different element
        // when the two disagree.
        const std::string where = "after " + after + ", element " + std::to_string(i) + " (" +
                                  b.rect->gameObject().name() + ")";
        EXPECT_EQ(a.rect, b.rect) << where;
        EXPECT_EQ(a.graphic, b.graphic) << where;
        EXPECT_EQ(a.layer, b.layer) << where;
        EXPECT_EQ(a.world, b.world) << where;
        EXPECT_EQ(a.localRect.min, b.localRect.min) << where;
        EXPECT_EQ(a.localRect.size, b.localRect.size) << where;
        EXPECT_EQ(a.group.alpha, b.group.alpha) << where;
        EXPECT_EQ(a.group.blocksRaycasts, b.group.blocksRaycasts) << where;
        EXPECT_EQ(a.clipped, b.clipped) << where;
        // The clip rectangles are compared only when both nodes have one; a disagreement about
        // being clipped has already been reported above.
        if (a.clipped && b.clipped) {
            EXPECT_EQ(a.clip.min, b.clip.min) << where;
            EXPECT_EQ(a.clip.size, b.clip.size) << where;
        }
        EXPECT_EQ(a.pixelsPerUnit, b.pixelsPerUnit) << where;
    }
}

// Hud > {Panel (masked) > {OkButton, Badge}, Drawer (switched off) > Handle}, and a Popup canvas.
class UiTreeCacheTest : public UiTest {
protected:
    // Parents are made before their children because each box is attached as it is created. On the
    // 540 by 960 screen the hud's centre is (270, 480), so the panel covers 120 to 420 across and
    // 330 to 630 up. OkButton is centred at (270, 380) and Badge at (370, 580), both within the
    // panel's mask.
    void SetUp() override {
        hud = &MakeCanvas("Hud");
        panel = &MakeBox("Panel", hud->rectTransform(), {0, 0}, {300, 300});
        Add<np::Image>(*panel);
        Add<np::RectMask>(*panel);
        ok = &MakeBox("OkButton", *panel, {0, -100}, {120, 60});
        okImage = &Add<np::Image>(*ok);
        badge = &MakeBox("Badge", *panel, {100, 100}, {40, 40});
        Add<np::Image>(*badge);
        drawer = &MakeBox("Drawer", hud->rectTransform(), {0, 300}, {200, 100});
        Add<np::Image>(MakeBox("Handle", *drawer, {0, 0}, {50, 20}));
        // Switched off only after Handle is in place, so the tests start with a whole branch that
        // exists but must not be found.
        drawer->gameObject().SetActive(false);
        popup = &MakeCanvas("Popup");
        Add<np::Image>(MakeBox("Veil", popup->rectTransform(), {0, 0}, {540, 960}));
    }

    np::Canvas* hud = nullptr;
    np::Canvas* popup = nullptr;
    np::RectTransform* panel = nullptr;
    np::RectTransform* ok = nullptr;
    np::Image* okImage = nullptr;
    np::RectTransform* badge = nullptr;
    np::RectTransform* drawer = nullptr;
    // Stays null until the step that adds the opacity group; the later fading and destroying steps
    // depend on it.
    np::CanvasGroup* fade = nullptr;
};

// Runs one long chain of changes over a single tree. Each step starts from what the earlier ones
// left: the button is looked up as Confirm after the renaming, and Handle can be found because its
// drawer was switched on two steps before. Moving or removing a step therefore changes what the
// later ones must expect.
TEST_F(UiTreeCacheTest, KeptTreeAndLookupsFollowEveryChange) {
    struct Step {
        const char* what;
        std::function<void()> change;
        const char* lookFor;                            // a name to look up after the change
        // A function rather than a pointer, because it has to be evaluated after the change:
        // NewBadge, for one, does not exist while the list is being built.
        std::function<np::RectTransform*()> expected;   // what the lookup must find (null: nothing)
    };
    np::Ref<np::RectTransform> added;
    const std::vector<Step> steps = {
        {"nothing", [] {}, "OkButton", [&] { return ok; }},
        {"deactivating the parent", [&] { panel->gameObject().SetActive(false); }, "OkButton", [] { return nullptr; }},
        {"reactivating it", [&] { panel->gameObject().SetActive(true); }, "OkButton", [&] { return ok; }},
        {"reparenting under an inactive parent", [&] { ok->transform().SetParent(&drawer->transform(), false); },
         "OkButton", [] { return nullptr; }},
        {"switching that parent on", [&] { drawer->gameObject().SetActive(true); }, "OkButton", [&] { return ok; }},
        {"reparenting back", [&] { ok->transform().SetParent(&panel->transform(), false); }, "Handle",
         [&] { return drawer->transform().Find("Handle")->gameObject().GetComponent<np::RectTransform>(); }},
        {"renaming", [&] { ok->gameObject().SetName("Confirm"); }, "OkButton", [] { return nullptr; }},
        {"looking up the new name", [] {}, "Confirm", [&] { return ok; }},
        {"adding an element", [&] { added = &MakeBox("NewBadge", *panel, {-100, 100}, {40, 40}); }, "NewBadge",
         [&] { return added.get(); }},
        {"moving it off the screen", [&] { added->SetAnchoredPosition({2000, 0}); }, "NewBadge",
         [] { return nullptr; }},
        {"moving it back", [&] { added->SetAnchoredPosition({-100, 100}); }, "NewBadge", [&] { return added.get(); }},
        {"adding an opacity group", [&] { fade = &Add<np::CanvasGroup>(*panel); }, "Confirm", [&] { return ok; }},
        {"fading the group out (a plain field)", [&] { fade->alpha = 0.0f; }, "Confirm", [] { return nullptr; }},
        {"destroying the group", [&] { engine.Destroy(fade); }, "Confirm", [&] { return ok; }},
        {"switching a picture off", [&] { okImage->SetEnabled(false); }, "Confirm", [&] { return ok; }},
        {"sorting the popup under the hud (a plain field)", [&] { popup->sortingOrder = -1; }, "Veil",
         [&] { return popup->transform().Find("Veil")->gameObject().GetComponent<np::RectTransform>(); }},
        {"a nested canvas sorted on its own", [&] {
             // Gives Badge a canvas of its own inside the hud, with its own place in the sorting.
             // The lookup must still reach it here, and must lose it in the next step, when that
             // canvas is switched off.
             auto& nested = Add<np::Canvas>(*badge);
             nested.overrideSorting = true;
             nested.sortingOrder = 3;
         }, "Badge", [&] { return badge; }},
        {"switching the nested canvas off", [&] { badge->gameObject().GetComponent<np::Canvas>()->SetEnabled(false); },
         "Badge", [] { return nullptr; }},
        {"a smaller screen", [&] { SetScreen(270, 480); }, "Confirm", [&] { return ok; }},
        {"destroying the element", [&] { engine.Destroy(&added->gameObject()); }, "NewBadge", [] { return nullptr; }},
        {"destroying a parent", [&] { engine.Destroy(&panel->gameObject()); }, "Confirm", [] { return nullptr; }},
    };
    for (const Step& step : steps) {
        step.change();
        // The lookup comes before the refresh on purpose: it has to notice the change by itself,
        // and a refresh first would hide a stale index.
        EXPECT_EQ(ui.FindElement(step.lookFor), step.expected()) << "looking for " << step.lookFor << " after "
                                                                 << step.what;
        ui.Refresh();
        ExpectSameTree(ui.tree(), engine, step.what);
        // The comparison is repeated after a whole frame, because the frame runs its own layout
        // and finishes off the objects the step destroyed.
        Frame();
        ExpectSameTree(ui.tree(), engine, std::string(step.what) + " and a frame");
    }
}

// Covers a layout that happens halfway through building a template. The tree kept at that moment
// must not outlive the waking of the new objects, or Headline would stay missing although its
// canvas is there.
TEST_F(UiTreeCacheTest, ATemplateWithItsOwnCanvasIsFoundWhenItWakes) {
    // Gives the interface a kept tree before the template exists, so that there is something to go
    // out of date.
    ui.Refresh();
    np::GameObject* made = nullptr;
    const np::ObjectTemplate banner{"Banner", [&](np::GameObject& root) {
                                        root.AddComponent<np::Canvas>()->sortingOrder = 2;
                                        np::GameObject& text = engine.CreateObject("Headline");
                                        text.transform().SetParent(&root.transform(), false);
                                        text.AddComponent<np::RectTransform>()->SetSizeDelta({200, 50});
                                        text.AddComponent<np::Image>();
                                        ui.Refresh();  // a layout while the template is being built
                                        made = &root;
                                    }};
    engine.Instantiate(banner, {0, 0, 0});
    // The builder sets this pointer as its last act, so a non-null value shows that it ran to its
    // end, the layout in the middle included.
    ASSERT_NE(made, nullptr);
    // Looked up before any further refresh, so waking alone must be enough to make the kept tree
    // search again.
    ASSERT_NE(ui.FindElement("Headline"), nullptr);
    ui.Refresh();
    ExpectSameTree(ui.tree(), engine, "a template woke");
}

TEST_F(UiTreeCacheTest, ElementsAreFoundAgainOnlyWhenTheHierarchyChanges) {
    // Lets the search caused by the setup happen first, so that the counter read next covers only
    // what the loop does.
    Frame();
    const int builds = ui.tree().structureBuilds();
    for (int i = 0; i < 5; ++i) {
        ok->SetAnchoredPosition({static_cast<float>(i), -100.0f});  // moves are laid out, not searched for
        EXPECT_EQ(ui.FindElement("OkButton"), ok);
        EXPECT_EQ(ui.FindElement("Badge"), badge);
        Frame();
    }
    EXPECT_EQ(ui.tree().structureBuilds(), builds);
    // The loop's last offset is (4, -100) from the panel's centre at (270, 480), which gives (274,
    // 380).
    EXPECT_EQ(ui.FindElement("OkButton")->worldCenter(), glm::vec2(274, 380)) << "the lookup saw the last move";
    badge->gameObject().SetName("Star");
    EXPECT_EQ(ui.FindElement("Star"), badge);
    // The new name costs exactly one search, made by the lookup itself, as no frame or refresh
    // comes between.
    EXPECT_EQ(ui.tree().structureBuilds(), builds + 1);
}

}  // namespace
