// The interface's share of a frame: a gameplay HUD of 120 elements (rounded panels with
// shadows, buttons, a dozen labels, fills) laid out twice, hit-tested and turned into quads,
// with the pointer dragging over it. Budget: a small part of the 1 ms simulation frame.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/input/pointer_input.h"
#include "platform/render/draw_list_2d.h"
#include "platform/scene/game_object.h"
#include "platform/tween/tweener.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_sprites.h"
#include "platform/ui/ui_system.h"

namespace {

// Hangs a new object under the parent and returns its RectTransform. It is left unplaced, so the
// caller must follow with Place or Stretch.
np::RectTransform& Child(np::Engine& engine, np::RectTransform& parent, const std::string& name) {
    np::GameObject& object = engine.CreateObject(name);
    object.transform().SetParent(&parent.transform(), false);
    return *object.AddComponent<np::RectTransform>();
}

// Builds the tree under one Canvas root: twenty swatches, each a panel holding a shadow and a
// body, with the ring nested in the body, then a title. It runs once per benchmark run, outside
// the timed loop.
void BuildHud(np::Engine& engine) {
    np::GameObject& hud = engine.CreateObject("Hud");
    np::RectTransform& root = hud.AddComponent<np::Canvas>()->rectTransform();
    for (int i = 0; i < 20; ++i) {
        np::RectTransform& panel = Child(engine, root, "Swatch" + std::to_string(i));
        // Ten swatches to a row, using integer division for the row: i = 13 gives column 3, row 1,
        // so x = -75 and y = 130. A pitch of 50 leaves 6 between panels 44 wide.
        panel.Place({0.5f, 0.0f}, {-225.0f + 50.0f * static_cast<float>(i % 10), 60.0f + 70.0f * static_cast<float>(i / 10)},
                    {44, 44});
        np::RectTransform& shadow = Child(engine, panel, "Shadow");
        shadow.Stretch(-8);
        auto* s = shadow.gameObject().AddComponent<np::Image>();
        s->sprite = np::UiSprites::SoftShadow(12, 8);
        s->sliced = true;
        // The body covers the middle of the shadow, so only the border is drawn.
        s->fillCenter = false;
        // Shadow and ring opt out of hit-testing, which leaves the body, where the Button sits, as
        // the swatch's image target.
        s->raycastTarget = false;
        np::RectTransform& body = Child(engine, panel, "Body");
        body.Stretch();
        auto* b = body.gameObject().AddComponent<np::Image>();
        b->sprite = np::UiSprites::RoundedRect(12);
        b->sliced = true;
        body.gameObject().AddComponent<np::Button>();
        np::RectTransform& ring = Child(engine, body, "Ring");
        // An inset of 4 on each side of the 44-wide body leaves 36, the size asked of Ring.
        ring.Stretch(4);
        auto* r = ring.gameObject().AddComponent<np::Image>();
        r->sprite = np::UiSprites::Ring(36, 4);
        r->fillMethod = np::FillMethod::Radial360;
        // Fills run from 0 for the first swatch to 0.95 for the last, so the radial shapes differ.
        r->SetFillAmount(0.05f * static_cast<float>(i));
        r->raycastTarget = false;
        if (i % 2 == 0) {
            np::RectTransform& label = Child(engine, panel, "Price");
            label.Place({0.5f, 0.0f}, {0, -12}, {60, 20});
            label.gameObject().AddComponent<np::Text>()->text = std::to_string(100 * i) + " <color=#d99a1e>coins</color>";
        }
    }
    np::RectTransform& title = Child(engine, root, "Title");
    title.Place({0.5f, 1.0f}, {0, -80}, {440, 120});
    auto* t = title.gameObject().AddComponent<np::Text>();
    t->text = "Paint every nail in <b>Rose Gold</b> before the customer gets bored";
    t->fontSize = 30;
}

// The HUD with the systems it needs, made in the order the game makes them.
struct HudScene {
    HudScene() { BuildHud(engine); }
    // Fonts, sprites and glyphs are made once, in the first frames.
    void WarmUp() {
        for (int i = 0; i < 5; ++i) engine.Frame(1.0 / 60.0);
    }

    np::Engine engine;
    np::Tweener tweener{engine};
    np::PointerInput pointer{engine};
    np::UiSystem ui{engine};
};

void BM_UiFrame(benchmark::State& state) {
    HudScene hud;
    hud.pointer.ReportPressed(true);
    hud.WarmUp();
    float x = 0.0f;
    for (auto _ : state) {
        x = x > 540.0f ? 0.0f : x + 3.0f;
        hud.pointer.ReportPosition({x, 100.0f});
        hud.engine.Frame(1.0 / 60.0);
        benchmark::DoNotOptimize(hud.ui.drawList().quads().data());
    }
    state.counters["quads"] = static_cast<double>(hud.ui.drawList().quads().size());
    state.counters["elements"] = static_cast<double>(hud.ui.tree().nodes().size());
}
BENCHMARK(BM_UiFrame)->Unit(benchmark::kMicrosecond);

// The built-in player reading the screen: twenty elements looked up by name between two frames,
// as it does when it looks for the first colour on offer.
void BM_UiLookupByName(benchmark::State& state) {
    HudScene hud;
    hud.WarmUp();
    std::vector<std::string> names;
    for (int i = 0; i < 20; ++i) names.push_back("Swatch" + std::to_string(i));
    int found = 0;
    for (auto _ : state) {
        found = 0;
        for (const std::string& name : names) found += hud.ui.FindElement(name) != nullptr ? 1 : 0;
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = found;
}
BENCHMARK(BM_UiLookupByName)->Unit(benchmark::kMicrosecond);

}  // namespace
