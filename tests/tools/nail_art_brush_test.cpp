// The nail-art brush: its loading hold, the colour it is judged by, and its resting point.
#include "game_core/vocabulary/tags_and_layers.h"
#include "nail_model/nail_stencils_manager.h"
#include "platform/animation/animator.h"
#include "platform/paint/paint_between_two_points.h"
#include "platform/paint/paint_receiver.h"
#include "platform/paint/paint_sphere.h"
#include "platform/paint/paint_texture.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/slider.h"
#include "tools/nail_art_brush.h"
#include "tools/nail_polish_stick_animation.h"
#include "tools/offset_tool.h"
#include "tools/tool_scene_fixture.h"
#include "platform/paint/paint_test_scene.h"
#include "platform/render/mesh_filter.h"

namespace {

// The nail objects and the brush's layer mask must agree on this value, or the brush would not
// find the nail beneath it.
constexpr int kNailLayer = Enums::Layers::PaintableNailLayer;
using Enums::ColorID;

// Builds one paintable nail and one brush above it; the tests then move the tool, press or release
// the pointer and step frames. Results are read back from the paint texture, the hit system's
// enabled flag, the loading slider and the recorded reactions. Loading grows by 1.6 per second and
// painting starts at 1, so 0.625 s on the nail separates a tap from a stroke.
class NailArtBrushTest : public tools_test::ToolSceneTest {
protected:
    void SetUp() override {
        ToolSceneTest::SetUp();
        stencils = engine.CreateObject("NailStencilsManager").AddComponent<NailArt::NailStencilsManager>();
        np::GameObject& nail = MakeNail(kNailLayer, {0.0f, 0.0f, 0.0f}, {2.0f, 0.2f, 2.0f});
        np::GameObject& top = engine.CreateObject("NailTop");
        top.transform().SetParent(&nail.transform(), false);
        top.transform().SetLocalPosition({0.0f, 0.1f, 0.0f});
        top.SetLayer(kNailLayer);
        // Paint lands on this quad and not on the nail object, which gets no receiver here.
        top.AddComponent<np::MeshFilter>(np::testing::FlatQuad(2.0f));
        nailPaint = np::PaintTexture::Create("NailPaint", 8, 8);
        top.AddComponent<np::PaintReceiver>(nailPaint);

        np::GameObject& bar = engine.CreateObject("BrushLoadingSlider");
        bar.SetTag(Enums::Tags::BrushLoadingSlider);
        slider = bar.AddComponent<np::Slider>();
        // Starts hidden so that a visible bar in a test can be put down to the brush.
        slider->Hide();

        tool = &engine.CreateObject("Tool.NailArtBrush");
        tool->transform().SetPosition(kOverNail);
        offset = tool->AddComponent<OffsetTool>();
        np::GameObject& mesh = engine.CreateObject("Brush");
        mesh.transform().SetParent(&tool->transform(), false);
        bristles = mesh.AddComponent<np::MeshRenderer>();
        // Two separate instances, because the colour test needs the second material to stay
        // unchanged when the first is tinted.
        bristles->SetSharedMaterials({std::make_shared<np::Material>(), std::make_shared<np::Material>()});
        np::GameObject& tip = engine.CreateObject("PaintTip");
        tip.transform().SetParent(&tool->transform(), false);
        tip.transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
        np::GameObject& contact = engine.CreateObject("PaintContact");
        contact.transform().SetParent(&tool->transform(), false);
        auto* sphere = contact.AddComponent<np::PaintSphere>();
        // The tool waits at height 0.4 and the quad is mounted at 0.1, so a radius of 0.5 bridges
        // the gap of 0.3.
        sphere->radius = 0.5f;
        hitSystem = contact.AddComponent<np::PaintBetweenTwoPoints>();
        hitSystem->tip = &contact;
        // Switched off before the brush exists, so that a later enabled flag shows the brush's own
        // decision to paint.
        hitSystem->SetEnabled(false);

        brush = tool->AddComponent<NailArtBrush>();
        brush->PaintTip = &tip;
        brush->PaintContact = &contact;
        brush->PaintableMeshesLayerMask = np::LayerMask::Of(kNailLayer);
        brush->SkinMeshRenderer = bristles;
        brush->PaintSetting = sphere;
        brush->PaintingHitSystem = hitSystem;
        brush->NailPolishStickAnimator = tool->AddComponent<np::Animator>(NailPolishStickController());
        PointerAt(kOnParlour);
        // The brush has to start before a test presses the pointer; this frame runs with nothing
        // held.
        Frame();  // the brush starts
    }

    int PaintedTexels() const {
        int n = 0;
        const auto& px = nailPaint->texture()->pixels();
        // Pixels are four bytes each with alpha last, so the walk visits bytes 3, 7, 11 and so on.
        // Any alpha above zero counts, which makes 64 the highest result for the 8 by 8 texture.
        for (std::size_t i = 3; i < px.size(); i += 4) n += px[i] > 0;
        return n;
    }
    // Holds the finger down for `seconds`, noting whether the brush painted in any frame.
    bool HoldFor(float seconds) {
        // The finger is still down when the helper returns, so consecutive calls continue one
        // stroke until a test calls Hold(false).
        Hold(true);
        bool painted = false;
        // Adding 0.5 before the cast rounds to the nearest frame at 60 per second: 0.6 s gives 36
        // frames even if the float product falls just below 36.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) {
            Frame();
            painted = painted || hitSystem->enabled();
        }
        return painted;
    }

    static constexpr glm::vec3 kOverNail{0.0f, 0.4f, 0.0f};
    static constexpr glm::vec3 kOverEmptyTable{10.0f, 0.4f, 0.0f};
    NailArt::NailStencilsManager* stencils = nullptr;
    std::shared_ptr<np::PaintTexture> nailPaint;
    np::Slider* slider = nullptr;
    np::GameObject* tool = nullptr;
    OffsetTool* offset = nullptr;
    np::MeshRenderer* bristles = nullptr;
    np::PaintBetweenTwoPoints* hitSystem = nullptr;
    NailArtBrush* brush = nullptr;
};

TEST_F(NailArtBrushTest, ATapShorterThanTheLoadingNeverPaintsAndTheBarComesAndGoesWithIt) {
    EXPECT_FALSE(HoldFor(0.6f)) << "0.6 s of contact loads 0.96 of the brush";
    EXPECT_EQ(PaintedTexels(), 0);
    EXPECT_TRUE(slider->gameObject().activeSelf()) << "the bar shows while loading";
    // One frame loads 1.6 / 60, about 0.027, so the tolerance allows for a single frame of
    // difference.
    EXPECT_NEAR(slider->value(), 0.6f * NailArtBrush::kLoadingRate, 0.03f);
    Hold(false);
    Frame();
    EXPECT_FALSE(slider->gameObject().activeSelf());
    EXPECT_EQ(brush->brushCurrentLoadingTime, 0.0f) << "a release drops the loading";
    EXPECT_EQ(slider->value(), 0.0f);
    // A new stroke loads again from nothing: another short tap still paints nothing.
    EXPECT_FALSE(HoldFor(0.6f));
    Hold(false);
    Frame();
    EXPECT_EQ(PaintedTexels(), 0);
}

TEST_F(NailArtBrushTest, AHeldBrushPaintsOnceLoadedAndTheBarHides) {
    // 0.7 s would load 1.12, which passes the threshold with a few frames left to paint in.
    EXPECT_TRUE(HoldFor(0.7f));
    EXPECT_GT(PaintedTexels(), 0);
    EXPECT_TRUE(brush->loaded());
    EXPECT_FALSE(slider->gameObject().activeSelf()) << "a loaded brush hides its bar";
}

TEST_F(NailArtBrushTest, SlidingOffTheNailKeepsTheLoading) {
    // Loads 0.4 * 1.6 = 0.64, which the time over the table must neither raise nor clear.
    EXPECT_FALSE(HoldFor(0.4f));
    tool->transform().SetPosition(kOverEmptyTable);
    EXPECT_FALSE(HoldFor(0.5f)) << "over the table: no paint, no loading";
    EXPECT_NEAR(brush->brushCurrentLoadingTime, 0.4f * NailArtBrush::kLoadingRate, 0.03f);
    tool->transform().SetPosition(kOverNail);
    // The stroke goes on from 0.64: 0.23 s more on the nail load it, not another 0.625.
    EXPECT_FALSE(HoldFor(0.2f));
    EXPECT_TRUE(HoldFor(0.1f));
    // Loaded, off the nail and back: it paints in the first frame on the nail.
    tool->transform().SetPosition(kOverEmptyTable);
    // The finger has stayed down since the start of the test; a release here would drop the
    // loading and spoil the last check.
    EXPECT_FALSE(HoldFor(0.3f));
    tool->transform().SetPosition(kOverNail);
    EXPECT_TRUE(HoldFor(1.0f / 60.0f));
}

TEST_F(NailArtBrushTest, TheCustomerJudgesTheColourOnTheBristlesAgainstTheStencil) {
    struct Case {
        const char* name;
        ColorID painted;
        ColorID lastPressed;  // what the level controller last heard of; the bristles decide
        bool positive;
    };
    // In both rows the last pressed colour gives the opposite verdict to the painted one, so a
    // brush that judged by the controller's value would fail both.
    const Case cases[] = {
        {"the stencil's colour", ColorID::Gloss_Red, ColorID::Gloss_Blue, true},
        {"another colour", ColorID::Gloss_Blue, ColorID::Gloss_Red, false},
    };
    stencils->currentStencilTargetColor = ColorID::Gloss_Red;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        brush->ChangeNailColor(nullptr, np::Color::White(), c.painted);  // a reaction is due at once
        // Set after the colour change, so the controller's value is the stale one when the stroke
        // begins.
        gm->selectedColorId = c.lastPressed;
        reactions.clear();
        // 45 frames load the brush in about 38 and leave several painting frames, which must not
        // add a second reaction.
        HoldFor(0.75f);
        Hold(false);
        Frame();
        // An assertion that stops the test, because the next lines read element 0.
        ASSERT_EQ(reactions.size(), 1u) << "one reaction on the first painting frame";
        EXPECT_EQ(reactions[0].positive, c.positive);
        EXPECT_EQ(reactions[0].identifier, Enums::ActivityIdentifier::NailBrush);
    }
}

TEST_F(NailArtBrushTest, AConfirmedStencilSendsTheBrushToRestAtItsRaisedHeight) {
    // A known starting offset makes the expected height computable. The lift is added once,
    // although the event carries 2.
    offset->offsetValue = {0.0f, -0.16f, 0.0f};
    gm->OnStencilCompleted.Raise(2);
    Frames(40);
    // If the brush read the offset before it had grown, it would come to rest lower by exactly
    // kLiftPerStencil.
    const glm::vec3 rest = NailArtBrush::kRestingPoint + glm::vec3(0.0f, -0.16f + OffsetTool::kLiftPerStencil, 0.0f);
    const glm::vec3 at = tool->transform().position();
    EXPECT_NEAR(at.x, rest.x, 1e-4f);
    EXPECT_NEAR(at.y, rest.y, 1e-4f) << "the offset had already grown for this stencil";
    EXPECT_NEAR(at.z, rest.z, 1e-4f);
}

TEST_F(NailArtBrushTest, ItShowsItsColourOnItsFirstMaterial) {
    const np::Color mint{0.2f, 0.8f, 0.6f, 1.0f};
    // Called directly, so the tint must show without any frame being run.
    brush->InitializeNailColor(nullptr, mint);
    EXPECT_EQ(bristles->sharedMaterials()[0]->color, mint);
    EXPECT_NE(bristles->sharedMaterials()[1]->color, mint);
}

}  // namespace
