/*
 * Checks that colour changes on one bottle stay off the materials it shares with another. Bottles
 * start with the same glass and label pointers, so comparing pointers shows which slots were
 * replaced, and comparing colours shows whether a write leaked into the shared material. AddWoken
 * sets a component's fields before it wakes, which is when the cloner and the blinker make their
 * copies. The blinker is then driven frame by frame through start, stop and a change of colour.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/game_object.h"
#include "utilities/material_cloner.h"
#include "utilities/material_color_blinker.h"

namespace {

using np::Color;

// Makes a new material on each call, so two with the same name are still different pointers.
std::shared_ptr<np::Material> Named(const std::string& name, Color color) {
    auto m = std::make_shared<np::Material>(name);
    m->color = color;
    return m;
}

void ExpectColor(const Color& actual, const Color& expected, const std::string& where) {
    EXPECT_NEAR(actual.r, expected.r, 1e-4f) << where;
    EXPECT_NEAR(actual.g, expected.g, 1e-4f) << where;
    EXPECT_NEAR(actual.b, expected.b, 1e-4f) << where;
    EXPECT_NEAR(actual.a, expected.a, 1e-4f) << where;
}

// Two bottles drawn with the same glass and label materials, as templates share them.
class MaterialComponentsTest : public ::testing::Test {
protected:
    np::GameObject& Bottle(const std::string& name) {
        np::GameObject& o = engine.CreateObject(name);
        // Slot 0 is the glass and slot 1 the label; the tests rely on this order.
        o.AddComponent<np::MeshRenderer>()->SetSharedMaterials({glass, label});
        return o;
    }
    template <class T>
    T& AddWoken(np::GameObject& object, const std::function<void(T&)>& set) {
        T* component = nullptr;
        {
            // Holds back the component's wake-up while set fills in its fields; otherwise it would
            // wake with the defaults. The inner block ends the hold before ActivateTree wakes the
            // object.
            np::Engine::LifecycleSuspension hold(engine);
            component = object.AddComponent<T>();
            set(*component);
        }
        engine.ActivateTree(object);
        return *component;
    }

    np::Engine engine;
    std::shared_ptr<np::Material> glass = Named("Glass", {0.2f, 0.4f, 0.6f, 1.0f});
    std::shared_ptr<np::Material> label = Named("Bottle Label", {1, 1, 1, 1});
};

TEST_F(MaterialComponentsTest, ClonerMakesColourChangesPrivate) {
    struct Case {
        bool isMultipleMaterials;
        int privateSlots;  // how many of the two materials become this bottle's own
    };
    // With the flag off only slot 0 is copied, so the red written to slot 1 below reaches the
    // shared label. With it on, both shared materials keep their colours.
    for (const Case c : {Case{false, 1}, Case{true, 2}}) {
        const std::string which = c.isMultipleMaterials ? "every material" : "the first material";
        np::GameObject& mine = Bottle("Mine");
        np::GameObject& other = Bottle("Other");
        auto& cloner = AddWoken<Utility::MaterialCloner>(
            mine, [&](Utility::MaterialCloner& m) { m.isMultipleMaterials = c.isMultipleMaterials; });
        auto* renderer = mine.GetComponent<np::MeshRenderer>();
        if (c.isMultipleMaterials) {
            // The base fields keep the shared materials themselves, not the copies now in the
            // renderer.
            EXPECT_EQ(cloner.baseMaterials, (std::vector<std::shared_ptr<np::Material>>{glass, label})) << which;
        } else {
            EXPECT_EQ(cloner.baseMaterial, glass) << which;
        }
        for (int slot = 0; slot < 2; ++slot) {
            // Writes through whatever the renderer holds now, be it a copy or the shared material.
            const std::shared_ptr<np::Material>& m = renderer->sharedMaterials()[static_cast<size_t>(slot)];
            m->color = Color{1, 0, 0, 1};
            m->gloss = 0.1f;
        }
        const Color glassColor{0.2f, 0.4f, 0.6f, 1.0f};
        ExpectColor(glass->color, c.privateSlots >= 1 ? glassColor : Color{1, 0, 0, 1}, which + ": glass");
        ExpectColor(label->color, c.privateSlots >= 2 ? Color{1, 1, 1, 1} : Color{1, 0, 0, 1}, which + ": label");
        // Replacing slots on one bottle must leave the other's list alone.
        EXPECT_EQ(other.GetComponent<np::MeshRenderer>()->sharedMaterials()[0], glass) << which;
        ExpectColor(renderer->sharedMaterials()[0]->color, Color{1, 0, 0, 1}, which + ": this bottle changed");
        // Put the shared ones back for the next case.
        glass->color = glassColor;
        // The first case turns the shared label red, which would fail the second case's check for
        // white.
        label->color = Color{1, 1, 1, 1};
        engine.Destroy(&mine);
        engine.Destroy(&other);
    }
}

TEST_F(MaterialComponentsTest, ClonerOnAnObjectWithoutRendererDoesNothing) {
    np::GameObject& bare = engine.CreateObject("Bare");
    auto& cloner = AddWoken<Utility::MaterialCloner>(bare, [](Utility::MaterialCloner& m) { m.isMultipleMaterials = true; });
    // With no renderer there is nothing to copy, so both fields stay empty even though the flag
    // asks for all materials.
    EXPECT_EQ(cloner.baseMaterial, nullptr);
    EXPECT_TRUE(cloner.baseMaterials.empty());
}

TEST_F(MaterialComponentsTest, BlinkerPingPongsOnItsOwnCopyAndStopRestores) {
    np::GameObject& mine = Bottle("Mine");
    np::GameObject& other = Bottle("Other");
    auto& blinker = AddWoken<Utility::MaterialColorBlinker>(mine, [&](Utility::MaterialColorBlinker& b) {
        b.material = Named("Label", {});  // found by name: "Bottle Label" contains "Label"
        b.allowBlinking = true;
        b.blinkindColor = Color{1, 0, 0, 1};
        b.blinkTime = 0.5f;
    });
    ASSERT_NE(blinker.copiedMaterial, nullptr);
    EXPECT_NE(blinker.copiedMaterial, label) << "a copy, not the shared label";
    EXPECT_EQ(mine.GetComponent<np::MeshRenderer>()->sharedMaterials()[1], blinker.copiedMaterial);
    EXPECT_EQ(mine.GetComponent<np::MeshRenderer>()->sharedMaterials()[0], glass) << "the other slot is untouched";
    ExpectColor(blinker.originalColor, Color{1, 1, 1, 1}, "original");
    // One over blinkTime: 1 / 0.5 = 2, so the timer gains 2 for each second.
    EXPECT_FLOAT_EQ(blinker.blinkSpeed, 2.0f);

    engine.Frame(0.1);  // not blinking yet
    ExpectColor(blinker.copiedMaterial->color, Color{1, 1, 1, 1}, "before StartBlinking");
    blinker.StartBlinking();
    // blinkSpeed 2: the timer reaches 0.25, 0.5, 1.0 (all the way), 1.5 (back half way), 2.0 (home).
    const struct {
        double seconds;
        float towardsRed;
    } steps[] = {{0.125, 0.25f}, {0.125, 0.5f}, {0.25, 1.0f}, {0.25, 0.5f}, {0.25, 0.0f}, {0.125, 0.25f}};
    for (const auto& s : steps) {
        engine.Frame(s.seconds);
        const float t = s.towardsRed;
        // Going from white to red leaves red at 1 and lowers green and blue together: a share of
        // 0.25 gives (1, 0.75, 0.75).
        ExpectColor(blinker.copiedMaterial->color, Color{1, 1 - t, 1 - t, 1}, "timer " + std::to_string(blinker.timer));
        ExpectColor(label->color, Color{1, 1, 1, 1}, "the shared label never blinks");
    }
    EXPECT_EQ(other.GetComponent<np::MeshRenderer>()->sharedMaterials()[1], label);

    blinker.StopBlinking();
    // Checked before another frame runs, so StopBlinking itself must write the original colour
    // back.
    ExpectColor(blinker.copiedMaterial->color, Color{1, 1, 1, 1}, "StopBlinking restores");
    engine.Frame(0.1);
    ExpectColor(blinker.copiedMaterial->color, Color{1, 1, 1, 1}, "and stays");

    // A new colour shows at once and is blinked towards from a fresh start.
    blinker.SetBlinkingColor(Color{0, 0, 1, 1});
    ExpectColor(blinker.copiedMaterial->color, Color{0, 0, 1, 1}, "SetBlinkingColor");
    blinker.StartBlinking();
    engine.Frame(0.125);
    // 0.125 seconds at speed 2 is 0.25. A timer carried on from 2.25 would be at 2.5, half way.
    // The mix also starts from white, so the blue shown at once did not become the original
    // colour.
    ExpectColor(blinker.copiedMaterial->color, Color{0.75f, 0.75f, 1, 1}, "a quarter of the way to blue");
    // Not allowed: no new colour, no blinking.
    blinker.allowBlinking = false;
    blinker.SetBlinkingColor(Color{0, 1, 0, 1});
    EXPECT_EQ(blinker.blinkindColor, (Color{0, 0, 1, 1}));
    // Blinking is still started here, so only the flag can stop it. The colour must freeze where
    // it is, not return to the original.
    const Color held = blinker.copiedMaterial->color;
    engine.Frame(0.125);
    ExpectColor(blinker.copiedMaterial->color, held, "blinking not allowed");
}

TEST_F(MaterialComponentsTest, BlinkerWithoutAMatchingMaterialChangesNothing) {
    np::GameObject& mine = Bottle("Mine");
    auto& blinker = AddWoken<Utility::MaterialColorBlinker>(mine, [&](Utility::MaterialColorBlinker& b) {
        // Neither "Glass" nor "Bottle Label" contains "Cap", so no copy is made, and starting,
        // running a frame and stopping must all cope with a null copiedMaterial.
        b.material = Named("Cap", {});
        b.allowBlinking = true;
    });
    EXPECT_EQ(blinker.copiedMaterial, nullptr);
    blinker.StartBlinking();
    engine.Frame(0.25);
    blinker.StopBlinking();
    // Compares pointers, so even a copy of the same colour in either slot would fail.
    EXPECT_EQ(mine.GetComponent<np::MeshRenderer>()->sharedMaterials(),
              (std::vector<std::shared_ptr<np::Material>>{glass, label}));
    ExpectColor(label->color, Color{1, 1, 1, 1}, "label");
}

}  // namespace
