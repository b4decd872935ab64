/*
 * Drives buttons with simulated presses, moves and releases and checks which listeners run, then
 * tests the listener list on its own without a scene. The fixture puts two buttons on a canvas,
 * one above the other, and their listeners count clicks, so a test reads the counters after moving
 * the pointer. The tint test reads the image that the button colours and the quads it draws. The
 * listener tests cover keyed entries, identified by an owner plus a handler or name, and anonymous
 * ones, identified by a returned id.
 */
#include <string>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_test_scene.h"

namespace {

using np::testing::UiTest;

class ButtonTest : public UiTest {
protected:
    // GoogleTest builds a new fixture for each test, so both counters start at zero and the
    // listeners can capture this.
    void SetUp() override {
        canvas = &MakeCanvas();
        playRect = &MakeBox("PlayButton", canvas->rectTransform(), {0, -200}, {200, 80});  // (170,240)-(370,320)
        Add<np::Image>(*playRect);
        play = &Add<np::Button>(*playRect);
        play->onClick.Add([this] { ++clicks; });
        // This box spans y 140 to 220 and the first one 240 to 320, so no point hits both buttons.
        np::RectTransform& shopRect = MakeBox("ShopButton", canvas->rectTransform(), {0, -300}, {200, 80});
        Add<np::Image>(shopRect);
        Add<np::Button>(shopRect).onClick.Add([this] { ++shopClicks; });
    }

    static constexpr glm::vec2 kOnPlay{270, 280};
    static constexpr glm::vec2 kOffPlay{270, 600};
    static constexpr glm::vec2 kOnShop{270, 180};

    np::Canvas* canvas = nullptr;
    np::RectTransform* playRect = nullptr;
    np::Button* play = nullptr;
    int clicks = 0;
    int shopClicks = 0;
};

TEST_F(ButtonTest, AClickIsAPressAndAReleaseOnTheSameButton) {
    struct Case {
        std::string name;
        std::vector<glm::vec2> path;  // press at the first point, move through the rest, release
        int clicks;
    };
    const std::vector<Case> cases = {
        {"press and release on it", {kOnPlay}, 1},
        {"moving within it", {kOnPlay, {200, 250}, {350, 310}}, 1},
        {"dragged off before release", {kOnPlay, kOffPlay}, 0},
        {"dragged off and back", {kOnPlay, kOffPlay, kOnPlay}, 1},
        {"pressed elsewhere, released on it", {kOffPlay, kOnPlay}, 0},
        {"pressed on it, released on another button", {kOnPlay, kOnShop}, 0},
        {"pressed on another button, released on it", {kOnShop, kOnPlay}, 0},
        {"pressed on the edge", {{170, 240}}, 1},
        {"just outside", {{169, 240}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so the count restarts here; shopClicks is not reset and
        // must stay zero through the whole table.
        clicks = 0;
        Press(c.path.front());
        for (size_t i = 1; i < c.path.size(); ++i) MoveTo(c.path[i]);
        EXPECT_EQ(clicks, 0) << "nothing happens before the release";
        Release();
        EXPECT_EQ(clicks, c.clicks);
        // Two more frames would expose a click that repeats or arrives late.
        Frames(2);
        EXPECT_EQ(clicks, c.clicks) << "one click per release";
        EXPECT_EQ(shopClicks, 0);
    }
}

TEST_F(ButtonTest, ChildrenThatTakeTouchesPassThePressToTheirButton) {
    // Anchors from 0 to 1 with no size difference make the label cover the whole button, so it
    // takes the touch ahead of the button's image.
    np::RectTransform& label = MakeRect("Label", *playRect, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto& text = Add<np::Text>(label);
    text.text = "PLAY";
    text.raycastTarget = true;
    // If the ray hit the button itself, the tap below would not show that a child passes its press
    // on.
    EXPECT_EQ(ui.RaycastAt(kOnPlay), &label.gameObject());
    Tap(kOnPlay);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, OnlyInteractableButtonsCallTheirListeners) {
    play->SetInteractable(false);
    Tap(kOnPlay);
    EXPECT_EQ(clicks, 0);
    play->SetInteractable(true);
    // The button's own flag is back on by now, so the group on the canvas above it is the sole
    // reason for the missing click.
    auto& group = Add<np::CanvasGroup>(canvas->rectTransform());
    group.interactable = false;
    Tap(kOnPlay);
    EXPECT_EQ(clicks, 0) << "a group that is not interactable switches its buttons off";
    EXPECT_FALSE(play->IsInteractable());
    group.interactable = true;
    Tap(kOnPlay);
    EXPECT_EQ(clicks, 1);
    // A click made from code, with no pointer involved, reaches the same listener.
    play->Click();
    EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonTest, PressedAndDisabledTintsMultiplyThePicture) {
    auto* image = playRect->gameObject().GetComponent<np::Image>();
    image->color = {1.0f, 0.8f, 0.9f, 1.0f};
    Press(kOnPlay);
    Frames(10);  // the tint blends over a few frames
    EXPECT_EQ(image->tint(), play->pressedColor);
    EXPECT_EQ(image->color, (np::Color{1.0f, 0.8f, 0.9f, 1.0f})) << "the authored colour is left alone";
    MoveTo(kOffPlay);
    Frames(10);
    EXPECT_EQ(image->tint(), play->normalColor) << "the press shows only while the pointer is on it";
    Release();
    play->SetInteractable(false);
    Frames(10);
    EXPECT_EQ(image->tint(), play->disabledColor);
    const np::DrawList2D list = Draw();
    // One quad per image, the play button's first. The drawn green is the product of the authored
    // and tint values, 0.8 times the disabled green; the authored alpha is 1, so the drawn alpha
    // equals the tint's.
    ASSERT_EQ(list.quads().size(), 2u);
    EXPECT_EQ(list.quads()[0].corners[0], glm::vec2(170, 240));
    EXPECT_FLOAT_EQ(list.quads()[0].color.g, 0.8f * play->disabledColor.g);
    EXPECT_FLOAT_EQ(list.quads()[0].color.a, play->disabledColor.a);
}

// A panel that re-registers its handler every time it is set up.
struct PriceTag {
    int clicked = 0;
    void OnClicked() { ++clicked; }
    void Setup(np::ClickListeners& listeners) {
        listeners.Remove(this, &PriceTag::OnClicked);
        listeners.Add(this, &PriceTag::OnClicked);
    }
};

TEST(ClickListenersTest, KeyedListenersAreRegisteredExactlyOnce) {
    np::ClickListeners listeners;
    PriceTag tag;
    EXPECT_TRUE(listeners.Add(&tag, &PriceTag::OnClicked));
    EXPECT_FALSE(listeners.Add(&tag, &PriceTag::OnClicked)) << "the same owner and handler twice";
    // Each pass swaps the existing entry for a new one, so three setups still leave one listener
    // and one call.
    for (int i = 0; i < 3; ++i) tag.Setup(listeners);
    listeners.Invoke();
    EXPECT_EQ(tag.clicked, 1);
    EXPECT_EQ(listeners.count(), 1u);

    int named = 0;
    // The owner and name form the key, not the lambda: the second one is refused although its body
    // differs, so named ends at 1 rather than 101.
    EXPECT_TRUE(listeners.Add(&tag, "claim", [&] { ++named; }));
    EXPECT_FALSE(listeners.Add(&tag, "claim", [&] { named += 100; }));
    PriceTag other;
    EXPECT_TRUE(listeners.Add(&other, &PriceTag::OnClicked)) << "another owner is another listener";
    listeners.Invoke();
    EXPECT_EQ(named, 1);
    EXPECT_EQ(other.clicked, 1);

    EXPECT_TRUE(listeners.Remove(&tag, "claim"));
    EXPECT_FALSE(listeners.Remove(&tag, "claim"));
    // The named entry has already gone, so this takes out the method listener and must leave the
    // other owner's alone.
    listeners.RemoveAllOf(&tag);
    EXPECT_FALSE(listeners.Contains(&tag, &PriceTag::OnClicked));
    EXPECT_TRUE(listeners.Contains(&other, &PriceTag::OnClicked));
}

TEST(ClickListenersTest, AnonymousListenersGetIdsAndChangesDuringAClickAreSafe) {
    np::ClickListeners listeners;
    std::vector<std::string> calls;
    // Declared before the first listener because that lambda captures it by reference and reads
    // the id assigned further down.
    np::ListenerId second = 0;
    const np::ListenerId first = listeners.Add([&] {
        calls.push_back("first");
        listeners.Remove(second);                           // not called later in this click
        listeners.Add([&] { calls.push_back("added"); });  // first runs on the next click
    });
    second = listeners.Add([&] { calls.push_back("second"); });
    EXPECT_NE(first, second);
    listeners.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    // Without this the next click would run the first listener again and add yet another one.
    EXPECT_TRUE(listeners.Remove(first));
    calls.clear();
    listeners.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"added"}));
    listeners.RemoveAllListeners();
    EXPECT_EQ(listeners.count(), 0u);
}

}  // namespace
