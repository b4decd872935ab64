// The paint layers of the authored nail sets: receivers, physics layers and colliders the tools
// find, the counters and coverage measures, the worn polish to wipe off, and the layer that
// stops taking paint as a whole.
#include <algorithm>
#include <set>
#include <vector>

#include "game_core/records/tool_data.h"
#include "game_core/vocabulary/tags_and_layers.h"
#include "nail_model/authored_models_fixture.h"
#include "nail_model/finished_nail_paint.h"
#include "nail_model/nail_layer_paint_gate.h"
#include "nail_model/nail_paint_layer.h"
#include "nail_model/nail_set.h"
#include "nail_model/paint_completion_calculator.h"
#include "platform/paint/channel_counter.h"
#include "platform/paint/paint_between_two_points.h"
#include "platform/paint/paint_receiver.h"
#include "platform/paint/paint_sphere.h"
#include "platform/paint/paint_test_scene.h"
#include "platform/paint/uv_mask.h"
#include "platform/log/log.h"
#include "platform/particles/particle_system.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace {

using Enums::ActivityType;
using Prefabs::NailSet::NailSet;
using Prefabs::NailSet::PaintCompletionCalculator;

// Each entry completes the name "NailSet." + shape, so "Square" spawns the authored set
// NailSet.Square.
constexpr const char* kShapes[] = {"Simple", "Square", "Squoval", "Stiletto"};

// What one paint layer is expected to look like. The layer name does double duty: it finds the
// layer object in the set, and it starts the path to each nail, as in "PaintableBase/Nail3".
struct PaintLayerCase {
    const char* layer;
    int physicsLayer;
    // Which side of the alpha threshold counts as progress. Above counts texels that have gained
    // paint, Below counts texels that have lost it, so both counters begin at 0 and rise as the
    // player works.
    np::TexelCountRule::Comparison comparison;
    // The expected value of the calculator's dontInvokeFinishActivity.
    bool waitsForDoneButton;
};
// Loops that compare entries by address, as the ray test does, must walk this array by reference;
// a copied entry would never match.
constexpr PaintLayerCase kPaintLayers[] = {
    {"PaintableBase", Enums::Layers::PaintableNailLayer, np::TexelCountRule::Comparison::Above, true},
    {"RemovableBase", Enums::Layers::RemovableNailLayer, np::TexelCountRule::Comparison::Below, false},
};

class NailPaintLayersTest : public AuthoredModelsTest {
protected:
    // Returns Nail0 to Nail9 in index order. The pointers are passed on untested, so a caller that
    // needs a clear failure checks each one before using it.
    std::vector<np::GameObject*> Nails(np::GameObject& set, const char* layer) {
        std::vector<np::GameObject*> nails;
        for (int n = 0; n < 10; ++n) nails.push_back(At(set, std::string(layer) + "/Nail" + std::to_string(n)));
        return nails;
    }
    // Counts texels by their alpha byte, the fourth of every four, hence the start at 3 and the
    // step of 4. The comparison is strict: a cut of 0 counts every texel with some alpha, and a
    // cut of 254 counts only those at 255.
    static int AlphaAbove(const np::Texture& t, int cut) {
        int n = 0;
        for (std::size_t i = 3; i < t.pixels().size(); i += 4) n += t.pixels()[i] > cut ? 1 : 0;
        return n;
    }
};

// Spawns the shapes one after another and checks both paint layers of each: first nail by nail,
// then the counter and the calculator that sit on the layer object and measure all ten nails
// together.
TEST_F(NailPaintLayersTest, NailsOfBothPaintLayersAreFoundPaintedAndMeasuredAsOneLayer) {
    for (const char* shape : kShapes) {
        np::GameObject& set = Spawn(std::string("NailSet.") + shape);
        EXPECT_TRUE(set.GetComponentsInChildren<np::Rigidbody>(true).empty()) << shape << ": nails are static";
        // Declared inside the shape loop because it holds bare addresses: a texture of a later set
        // could reuse the address of a destroyed one and look like a shared texture.
        std::set<const np::PaintTexture*> layerTextures;
        for (const PaintLayerCase& c : kPaintLayers) {
            SCOPED_TRACE(std::string(shape) + "/" + c.layer);
            np::GameObject* layer = At(set, c.layer);
            ASSERT_NE(layer, nullptr);
            const std::vector<np::GameObject*> nails = Nails(set, c.layer);

            // One atlas texture for the ten nails; each nail is paintable and hit by tool sweeps
            // on its own layer.
            std::shared_ptr<np::PaintTexture> texture;
            // One byte per atlas texel, non-zero where at least one of the layer's nails covers
            // it. The counted area is checked against this below.
            std::vector<std::uint8_t> union_(static_cast<std::size_t>(1024 * 1024), 0);
            for (np::GameObject* nail : nails) {
                ASSERT_NE(nail, nullptr);
                auto* receiver = nail->GetComponent<np::PaintReceiver>();
                ASSERT_NE(receiver, nullptr);
                EXPECT_TRUE(np::PaintReceiver::IsPaintable(*nail));
                // The first nail supplies the texture that the other nine are compared with.
                if (!texture) texture = receiver->paintTexture();
                EXPECT_EQ(receiver->paintTexture(), texture) << nail->name();
                EXPECT_EQ(nail->layer(), c.physicsLayer) << nail->name();
                auto* collider = nail->GetComponent<np::MeshCollider>();
                ASSERT_NE(collider, nullptr) << nail->name();
                // The collider uses the very mesh that is drawn and is not convex, so a hit lies
                // on the visible curved surface and not on a hull around it.
                EXPECT_EQ(collider->sharedMesh(), MeshOf(nail));
                EXPECT_FALSE(collider->convex());
                EXPECT_EQ(nail->GetComponent<np::MeshRenderer>()->sharedMaterial()->paintLayer, texture->texture())
                    << "the nail shows its paint";
                // The mask must have the atlas's size for the indices to match. Combining with OR
                // counts a texel once even if two nails cover it.
                const auto own = np::MeshTexelMask(*MeshOf(nail), 1024, 1024);
                for (std::size_t i = 0; i < own.size(); ++i) union_[i] |= own[i];
            }
            ASSERT_NE(texture, nullptr);
            EXPECT_EQ(texture->width(), 1024);
            EXPECT_EQ(texture->height(), 1024);
            // The insert reports false when the texture is already in the set, which happens if
            // the second layer shares the first one's atlas.
            EXPECT_TRUE(layerTextures.insert(texture.get()).second) << "each layer paints its own texture";

            auto* counter = layer->GetComponent<np::ChannelCounter>();
            ASSERT_NE(counter, nullptr);
            EXPECT_EQ(counter->texture(), texture);
            EXPECT_EQ(counter->rule().channel, 3);
            EXPECT_FLOAT_EQ(counter->rule().threshold, 0.5f);
            EXPECT_EQ(counter->rule().comparison, c.comparison);
            // Only the surface a player sees and reaches counts: most of the ten nails, but not
            // their steep sides and ends, and nothing outside them.
            const int nailTexels = np::MaskTexelCount(union_);
            // The ten nails fill only about 8 to 9 percent of the 1,048,576 texels, so a limit
            // based on the whole atlas could not be reached by painting nails.
            EXPECT_GT(nailTexels, 85000);
            EXPECT_LT(nailTexels, 95000);
            const int counted = counter->maskTexelCount();
            EXPECT_LT(counted, nailTexels);
            // For example, with 90000 nail texels the counted number must lie above 63000 and
            // below 90000.
            EXPECT_GT(counted, nailTexels * 7 / 10);
            // Draws the counter's own mask mesh into the same atlas layout and looks for texels
            // that belong to no nail.
            const auto countedMask = np::MeshTexelMask(*counter->maskMesh(), 1024, 1024);
            int outside = 0;
            for (std::size_t i = 0; i < countedMask.size(); ++i) outside += countedMask[i] && !union_[i];
            EXPECT_EQ(outside, 0);
            // Zero under both rules: clear alpha is not above 0.5, and opaque alpha is not below
            // it.
            EXPECT_EQ(counter->count(), 0) << "nothing painted, nothing wiped yet";

            auto* calculator = layer->GetComponent<PaintCompletionCalculator>();
            ASSERT_NE(calculator, nullptr);
            EXPECT_EQ(calculator->paintCounter.get(), counter);
            // A coat that looks whole completes: a little short of every counted texel.
            EXPECT_LT(calculator->totalMeshLimit, static_cast<float>(counted));
            // For example, with 70000 counted texels the limit must lie between 66500 and 70000,
            // so a few missed specks do not keep a coat from completing.
            EXPECT_GT(calculator->totalMeshLimit, 0.95f * static_cast<float>(counted));
            EXPECT_FLOAT_EQ(calculator->AutoCompletePercentage, 99.2f);
            EXPECT_FLOAT_EQ(calculator->activityFinishWait, 2.0f);
            EXPECT_EQ(calculator->dontInvokeFinishActivity, c.waitsForDoneButton);
            EXPECT_FALSE(calculator->shouldIgnoreProgressTracker);
            ASSERT_NE(calculator->ShineParticlesSystem.get(), nullptr);
            EXPECT_FALSE(calculator->ShineParticlesSystem->emissionEnabled()) << "no shine before the layer is done";
            EXPECT_NE(layer->GetComponent<Prefabs::NailSet::NailLayerPaintGate>(), nullptr);
        }
        // No other layer takes paint.
        for (const char* other : {"FilingLayer", "CuttingLayer", "MarkingLayer", "DummyNail", "CuticleLayer", "WornOffPolishLayer"})
            EXPECT_EQ(At(set, other)->GetComponentInChildren<np::PaintReceiver>(true), nullptr) << shape << "/" << other;
        engine->Destroy(&set);
    }
}

TEST_F(NailPaintLayersTest, NewPolishStartsClearAndOldPolishCoversEveryNailWithTheWornLook) {
    np::GameObject& set = Spawn("NailSet.Squoval");
    // The nails of a layer share one texture, so Nail0 is enough to reach the whole atlas.
    const np::PaintTexture& polish = *At(set, "PaintableBase/Nail0")->GetComponent<np::PaintReceiver>()->paintTexture();
    EXPECT_EQ(AlphaAbove(*polish.texture(), 0), 0);

    const np::PaintTexture& old = *At(set, "RemovableBase/Nail0")->GetComponent<np::PaintReceiver>()->paintTexture();
    const auto worn = content->textures.Find("NailWorn.1");
    ASSERT_NE(worn, nullptr);
    // The worn look goes through CopyFrom into a texture of the atlas's size, so the two pixel
    // arrays can be compared byte for byte.
    auto expected = np::PaintTexture::Create("Expected", 1024, 1024);
    expected->CopyFrom(*worn);
    EXPECT_EQ(old.texture()->pixels(), expected->texture()->pixels()) << "the first worn look until one is drawn";
    // The whole atlas has to be opaque, including the texels between the nails, not just the area
    // that is counted.
    EXPECT_EQ(AlphaAbove(*old.texture(), 254), 1024 * 1024) << "opaque: nothing counts as wiped";
    // Wiping shows the removable layer's own clean nail underneath.
    EXPECT_EQ(At(set, "RemovableBase/Nail0")->GetComponent<np::MeshRenderer>()->sharedMaterial()->mainTexture,
              content->textures.Find("NailClean"));
}

TEST_F(NailPaintLayersTest, WornLookDrawnForTheCustomerBecomesTheOldPolishToWipe) {
    GameLoop::ToolData removal;
    removal.currentActivityType = ActivityType::NailPaintRemoving;
    // Several seeds let the draw land on different looks. The seed is set before the set is
    // spawned, so each round repeats exactly.
    for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        engine->random().InitState(seed);
        np::GameObject& set = Spawn("NailSet.Square");
        auto* nailSet = set.GetComponent<NailSet>();
        nailSet->CheckIfAnythingToDoForFirstTimeInNailSet({&removal});
        // The drawn look is read back from the bare nail's material; the old polish below must
        // show the same one.
        const std::shared_ptr<np::Texture> drawn = nailSet->FirstLayerRenderer(Enums::NailLayer::DummyNail)->sharedMaterial()->mainTexture;
        ASSERT_NE(drawn, nullptr);
        // Makes sure the bare nail carries one of the set's worn looks. Otherwise another texture
        // there would only surface as a puzzling pixel mismatch further down.
        ASSERT_NE(std::find(nailSet->nailWornOffTexture.begin(), nailSet->nailWornOffTexture.end(), drawn),
                  nailSet->nailWornOffTexture.end());
        auto expected = np::PaintTexture::Create("Expected", 1024, 1024);
        expected->CopyFrom(*drawn);
        auto* counter = At(set, "RemovableBase")->GetComponent<np::ChannelCounter>();
        EXPECT_EQ(counter->texture()->texture()->pixels(), expected->texture()->pixels()) << "seed " << seed;
        EXPECT_EQ(counter->count(), 0) << "the new look is all old polish";
        // Replacing the whole texture must also refresh the stored count; a full recount would
        // expose a stale one.
        EXPECT_EQ(counter->count(), counter->CountFromScratch());
        engine->Destroy(&set);
    }
}

TEST_F(NailPaintLayersTest, ConfirmedBaseCoatStopsEveryNailOfTheLayerFromTakingPaint) {
    np::GameObject& set = Spawn("NailSet.Simple");
    auto* nailSet = set.GetComponent<NailSet>();
    nailSet->SetNailSetAccordingToNailArtLevel();
    np::GameObject& tip = engine->CreateObject("Brush");
    tip.AddComponent<np::PaintSphere>()->radius = 0.15f;
    auto* painter = tip.AddComponent<np::PaintBetweenTwoPoints>();
    // The brush may reach both paint layers, but the counter read here belongs to the
    // PaintableBase layer alone.
    painter->layerMask = (1u << Enums::Layers::PaintableNailLayer) | (1u << Enums::Layers::RemovableNailLayer);
    auto* counter = At(set, "PaintableBase")->GetComponent<np::ChannelCounter>();
    // Puts the tip on nail n and runs one frame to paint. The stroke is broken after the move and
    // before the frame; otherwise the jump from the previous nail could be painted as a line
    // across the nails between.
    auto dabOn = [&](int n) {
        tip.transform().SetPosition(At(set, "PaintableBase/Nail" + std::to_string(n))->transform().TransformPoint({0, 0, 0.2f}));
        painter->BreakStroke();
        engine->Frame(1.0 / 60.0);
    };

    // One dab before the stop proves that the brush does paint. Without it, an unchanged count
    // afterwards would prove nothing.
    dabOn(3);
    const int painted = counter->count();
    ASSERT_GT(painted, 0);
    nailSet->StopFromPaintingTheBase();
    // Nine of these nails are still bare, so an unchanged count cannot come from painting over
    // texels that already count.
    for (int n = 0; n < 10; ++n) dabOn(n);
    EXPECT_EQ(counter->count(), painted) << "no nail of the base takes paint once it is confirmed";
    for (np::GameObject* nail : Nails(set, "PaintableBase"))
        EXPECT_FALSE(nail->GetComponent<np::PaintReceiver>()->enabled()) << nail->name();

    // The first receiver leads both ways.
    At(set, "PaintableBase/Nail0")->GetComponent<np::PaintReceiver>()->SetEnabled(true);
    // Only Nail0's receiver was switched on by hand. Paint landing on Nail7, still bare until now,
    // shows that the other receivers follow the first.
    dabOn(7);
    EXPECT_GT(counter->count(), painted);
}

TEST_F(NailPaintLayersTest, RaysFromAboveMeetEachNailOnItsOwnPaintLayer) {
    np::PhysicsWorld physics(*engine);
    // The set is moved and turned by 180 degrees, so the rays below are built from each nail's own
    // transform and not from world axes.
    np::GameObject& set = Spawn("NailSet.Stiletto", {1.0f, 9.2f, -8.0f}, {0.0f, 180.0f, 0.0f});
    const np::LayerMask tools = np::LayerMask::Of(Enums::Layers::PaintableNailLayer) |
                                np::LayerMask::Of(Enums::Layers::RemovableNailLayer);
    for (const PaintLayerCase& c : kPaintLayers) {
        // Leaves just one paint layer active, so a nail of the other layer cannot take the hit.
        // Both loops walk the same array by reference, which makes the address comparison valid.
        for (const PaintLayerCase& other : kPaintLayers) At(set, other.layer)->SetActive(&other == &c);
        for (np::GameObject* nail : Nails(set, c.layer)) {
            const np::Transform& t = nail->transform();
            const glm::vec3 middle = t.TransformPoint({0.0f, 0.0f, 0.2f});
            np::RaycastHit hit;
            // The ray starts 2 units above the nail along its own up direction and runs back down.
            // The surface is expected after about 2 of its 5 units.
            ASSERT_TRUE(physics.Raycast({middle + t.up() * 2.0f, -t.up()}, hit, 5.0f, tools)) << c.layer << "/" << nail->name();
            EXPECT_EQ(&hit.collider()->gameObject(), nail);
            EXPECT_LT(glm::distance(hit.point, middle), 0.1f);
            EXPECT_FALSE(physics.Raycast({middle + t.up() * 2.0f, -t.up()}, hit, 5.0f,
                                         ~tools & np::LayerMask::Of(c.physicsLayer)))
                << "only the tools' layers see the nail";
        }
    }
}

TEST_F(NailPaintLayersTest, ShineRisesOverTheNailsOnceSwitchedOn) {
    np::GameObject& set = Spawn("NailSet.Square");
    np::GameObject* layer = At(set, "PaintableBase");
    auto* shine = layer->GetComponent<PaintCompletionCalculator>()->ShineParticlesSystem.get();
    // Thirty frames are half a second, the same span as after the switch, so the two particle
    // counts can be compared fairly.
    for (int i = 0; i < 30; ++i) engine->Frame(1.0 / 60.0);
    EXPECT_EQ(shine->particleCount(), 0) << "dark until the layer is done";
    shine->SetEmissionEnabled(true);
    for (int i = 0; i < 30; ++i) engine->Frame(1.0 / 60.0);
    ASSERT_GT(shine->particleCount(), 5);
    // The corners start inside out, so the first nail replaces both of them.
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (np::GameObject* nail : Nails(set, "PaintableBase")) {
        lo = glm::min(lo, nail->transform().position());
        hi = glm::max(hi, nail->transform().position());
    }
    // The box spans the nails' origins and not their meshes, so each side gets a margin. Height
    // has only a lower bound because the glints keep rising.
    for (const auto& p : shine->liveParticles()) {
        const glm::vec3 at = shine->WorldPosition(p);
        EXPECT_GT(at.x, lo.x - 0.6f);
        EXPECT_LT(at.x, hi.x + 0.6f);
        EXPECT_GT(at.z, lo.z - 0.6f);
        EXPECT_LT(at.z, hi.z + 1.0f);
        EXPECT_GT(at.y, lo.y - 0.1f) << "not under the hands";
        EXPECT_GT(p.velocity.y, 0.0f) << "glints rise";
    }
}

// Builds a layer by hand with one good nail and one without a mesh, and passes no worn look. Each
// fault must be logged while the good nail still gets a receiver, a counter and a calculator.
TEST(NailPaintLayerSetUp, MissingLookOrMeshIsReportedAndTheRestOfTheLayerStillWorks) {
    np::Engine engine;
    np::LogCapture log;
    np::GameObject& set = engine.CreateObject("NailSet.Test");
    np::GameObject& layer = engine.CreateObject("RemovableBase");
    layer.transform().SetParent(&set.transform(), false);
    np::GameObject& good = engine.CreateObject("Nail0");
    good.transform().SetParent(&layer.transform(), false);
    good.AddComponent<np::MeshFilter>(np::testing::FlatQuad(0.5f));
    np::GameObject& bad = engine.CreateObject("Nail1");
    bad.transform().SetParent(&layer.transform(), false);

    const Prefabs::NailSet::NailPaintLayer made =
        Prefabs::NailSet::SetUpNailPaintLayer(layer, Prefabs::NailSet::NailPaintRole::OldPolish, nullptr);
    EXPECT_TRUE(log.Contains(np::LogLevel::Error, "nail layer \"NailSet.Test/RemovableBase\": no worn polish look"));
    EXPECT_TRUE(log.Contains(np::LogLevel::Error, "\"Nail1\" has no mesh"));
    EXPECT_EQ(bad.GetComponent<np::PaintReceiver>(), nullptr);
    ASSERT_NE(good.GetComponent<np::PaintReceiver>(), nullptr);
    ASSERT_TRUE(made.counter && made.calculator);
    // Still old polish to wipe: opaque all over, none of it wiped yet.
    EXPECT_EQ(made.counter->count(), 0);
    // Alpha 255 is what keeps the count at 0 here, since the old polish counts texels whose alpha
    // has dropped.
    EXPECT_EQ(made.texture->texture()->GetPixel(17, 900).a, 255);
    EXPECT_EQ(made.counter->maskTexelCount(), 1024 * 1024) << "the quad, facing up, covers the atlas";
    EXPECT_LT(made.calculator->totalMeshLimit, static_cast<float>(1024 * 1024));

    np::GameObject& empty = engine.CreateObject("PaintableBase");
    // A layer without nails comes back with a null calculator, so a caller has to test it before
    // use.
    const Prefabs::NailSet::NailPaintLayer none =
        Prefabs::NailSet::SetUpNailPaintLayer(empty, Prefabs::NailSet::NailPaintRole::Polish);
    EXPECT_EQ(none.calculator, nullptr);
    EXPECT_TRUE(log.Contains(np::LogLevel::Error, "\"PaintableBase\" has no nails to paint"));
    engine.Shutdown();
}

// A customer walking away after her treatments: her nails take no more paint, the layer that
// is no longer shown lets its pixels go at once, the shown one once the renderer has them.
TEST_F(NailPaintLayersTest, AFinishedSetStopsTakingPaintAndKeepsItsAtlasesOnlyForDrawing) {
    np::GameObject& set = Spawn("NailSet.Square");
    np::GameObject* polish = At(set, "PaintableBase");
    np::GameObject* oldPolish = At(set, "RemovableBase");
    ASSERT_TRUE(polish && oldPolish);
    polish->SetActive(true);
    oldPolish->SetActive(false);  // wiped and switched off
    auto* nail = At(set, "PaintableBase/Nail3");
    ASSERT_NE(nail, nullptr);
    auto* receiver = nail->GetComponent<np::PaintReceiver>();
    ASSERT_NE(receiver, nullptr);
    glm::vec3 lo, hi;
    // The corners are filled by this call and must not be read unless it succeeds.
    ASSERT_TRUE(receiver->WorldBounds(lo, hi));
    np::PaintStroke stroke;
    // Both ends of the segment are the same point, so this is a single dab at the middle of the
    // nail's bounds. Its radius is the full diagonal, twice the distance from the middle to a
    // corner, so it reaches the whole nail.
    stroke.segment = {(lo + hi) * 0.5f, (lo + hi) * 0.5f};
    stroke.brush.radius = glm::length(hi - lo);
    stroke.brush.color = {1, 0, 0, 1};
    stroke.brush.hardness = 1.0f;
    ASSERT_GT(receiver->Paint(stroke).texelsChanged, 0);
    // The textures are held here so that their pixels can still be examined after the set has let
    // go of them.
    const std::shared_ptr<np::Texture> shown = receiver->paintTexture()->texture();
    const std::shared_ptr<np::Texture> hidden =
        At(set, "RemovableBase/Nail3")->GetComponent<np::PaintReceiver>()->paintTexture()->texture();
    auto* counter = polish->GetComponent<np::ChannelCounter>();
    ASSERT_NE(counter, nullptr);
    const int painted = counter->count();
    ASSERT_GT(painted, 0);
    // Finds the first fully opaque texel, row by row. If there is none, the zeroed value returned
    // fails the colour check that follows.
    const np::Rgba8 paintedTexel = [&] {
        for (int y = 0; y < shown->height(); ++y)
            for (int x = 0; x < shown->width(); ++x)
                if (shown->GetPixel(x, y).a == 255) return shown->GetPixel(x, y);
        return np::Rgba8{};
    }();
    EXPECT_EQ(paintedTexel, (np::Rgba8{255, 0, 0, 255}));

    Prefabs::NailSet::KeepNailPaintOnlyForDrawing(set);
    for (auto* r : set.GetComponentsInChildren<np::PaintReceiver>(true)) EXPECT_FALSE(r->enabled()) << r->name();
    for (auto* c : set.GetComponentsInChildren<PaintCompletionCalculator>(true)) EXPECT_FALSE(c->enabled());
    EXPECT_FALSE(hidden->hasPixels()) << "the switched-off old polish is not drawn again";
    EXPECT_TRUE(shown->hasPixels()) << "the shown polish waits for the renderer";
    // Release takes two steps for the shown atlas: it is only marked here, and the pixels go once
    // the renderer reports its copy as current.
    EXPECT_TRUE(shown->pixelsReleaseWanted());
    engine->Frame(1.0 / 60.0);
    EXPECT_FALSE(receiver->enabled()) << "the layer's gate does not switch its nails back on";

    shown->NoteGpuCopyCurrent();  // what the renderer does once its copy is current
    EXPECT_FALSE(shown->hasPixels());
    // Switched on by hand so that the refused stroke is due to the missing pixels and not to a
    // disabled receiver.
    receiver->SetEnabled(true);
    EXPECT_EQ(receiver->Paint(stroke).texelsChanged, 0) << "nothing paints into pixels that are gone";
    EXPECT_EQ(counter->count(), painted);
    // By now both atlases have lost their pixels, so this call meets a set with nothing left to
    // release.
    Prefabs::NailSet::KeepNailPaintOnlyForDrawing(set);  // again: nothing more happens
}

}  // namespace
