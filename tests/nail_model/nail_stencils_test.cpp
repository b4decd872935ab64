// A nail-art customer's stencils in the real "Gameplay" scene over the real content: when they
// come, where they settle, and the mask they lay over the nails' paint.
#include <algorithm>

#include "game_core/records/customer_data.h"
#include "game_flow/game_manager/gameplay_fixture.h"
#include "game_core/vocabulary/tags_and_layers.h"
#include "nail_model/nail_set.h"
#include "nail_model/nail_spawn_point.h"
#include "nail_model/nail_stencils_manager.h"
#include "nail_model/stencil_movement_system.h"
#include "nail_model/stencil_paint_mask.h"
#include "nail_model/stencil_templates.h"
#include "platform/paint/paint_between_two_points.h"
#include "platform/paint/paint_receiver.h"
#include "platform/paint/paint_sphere.h"
#include "platform/paint/paint_texture.h"
#include "platform/paint/uv_mask.h"
#include "platform/animation/animation_clip.h"

namespace {

using NailArt::NailStencilsManager;
using NailArt::StencilMovementSystem;

// Drives the real scene through its events and reads the outcome back: a helper picks and dresses
// a customer, the base coat's events bring the first stencil, and raising OnStencilCompleted sends
// the current one away. Times passed to Run add up within a test, so changing one wait shifts what
// the later checks see.
class NailStencilsTest : public GameplayFixture {
protected:
    // The old sequence's first nail-art customer who starts with the base coat.
    int NailArtCustomer() {
        return FirstCustomerWhere(
            [](const GameLoop::CustomerData& c) {
                // The level type is tested first, so front() is reached only for nail-art
                // customers, each of whom must have at least one tool request.
                return c.levelType == Enums::LevelType::NailArt &&
                       c.CustomerToolRequests.front()->currentActivityType == Enums::ActivityType::NailArtBasePaint;
            },
            "a nail-art customer who starts with the base coat");
    }

    // Loads a nail-art customer wearing `design`, presses Play and waits for the hands.
    void StartNailArtCustomer(const std::string& design) {
        const int number = NailArtCustomer();
        // Held by reference, so the design set below lands in the customer's own record. That has
        // to happen before StartAt and LoadScene.
        GameLoop::CustomerData& customer = Customer(number);
        ASSERT_EQ(customer.levelType, Enums::LevelType::NailArt);
        customer.stencilDesign = content->database.FindStencilDesign(design);
        ASSERT_NE(customer.stencilDesign, nullptr) << design;
        StartAt(number);
        LoadScene();
        ui()->OnPlayLevelButtonPress.Raise();
        Run(2.5);
    }
    // What the HUD's confirm button raises for the base coat.
    void ConfirmBaseCoat() {
        // The stencil is there as soon as these two events return: the first test reads Current()
        // straight after, with no frame in between.
        gm()->OnBasePaintCompleted.Raise();
        gm()->OnActivityFinish.Raise();
    }
    NailStencilsManager* stencils() { return NailStencilsManager::InstanceIfAny(); }
    // Null when the manager holds no current stencil. The manager itself is not checked, so the
    // scene must be loaded first.
    StencilMovementSystem* Current() {
        np::GameObject* model = stencils()->currentStencil.get();
        return model ? model->GetComponent<StencilMovementSystem>() : nullptr;
    }
    // Counts peeling stencils too, which Current() no longer gives once the next one has taken
    // their place.
    int StencilsInScene() { return static_cast<int>(engine->FindObjectsOfType<StencilMovementSystem>().size()); }

    np::PaintReceiver* FirstNail() {
        auto* set = gm()->nailSetPrefabSpawned->GetComponent<Prefabs::NailSet::NailSet>();
        np::GameObject* layer = set->FirstLayerObject(Enums::NailLayer::PaintableBase);
        return layer ? layer->GetComponentInChildren<np::PaintReceiver>(true) : nullptr;
    }
    std::shared_ptr<np::PaintTexture> NailPaint() { return FirstNail()->paintTexture(); }

    // A broad dab of red laid by a painter over every nail, as a brush would lay it.
    void PaintOverTheNails(float lift = 0.0f) {
        np::GameObject& painter = engine->CreateObject("TestPainter");
        auto* sphere = painter.AddComponent<np::PaintSphere>();
        // Three times the 0.15 step between dabs and between rows, so neighbouring dabs overlap
        // and leave no gaps in the sweep.
        sphere->radius = 0.45f;
        sphere->hardness = 1.0f;
        sphere->color = np::Color{0.85f, 0.1f, 0.2f, 1.0f};
        auto* paint = painter.AddComponent<np::PaintBetweenTwoPoints>();
        paint->sphere = sphere;
        paint->layerMask = 1u << Enums::Layers::PaintableNailLayer;
        // Sweep over the hands' nails, low, row by row.
        for (float z = -11.1f; z <= -9.3f; z += 0.15f) {
            painter.transform().SetPosition({-1.5f, 9.68f + lift, z});
            // Breaks the stroke after moving to the row's start; otherwise the row could be joined
            // to the end of the one before, near x = 4, by a slanting stroke.
            paint->BreakStroke();
            for (float x = -1.5f; x <= 4.1f; x += 0.15f) {
                painter.transform().SetPosition({x, 9.68f + lift, z});
                paint->PaintStep();
            }
        }
        engine->Destroy(&painter);
    }
    // Returns a copy, so a snapshot taken before painting keeps its values while the texture
    // changes.
    static std::vector<std::uint8_t> Pixels(const np::PaintTexture& t) { return t.texture()->pixels(); }
};

TEST_F(NailStencilsTest, AOneStencilDesignBringsItsStencilOnTheBaseCoatAndNoOtherAfterIt) {
    StartNailArtCustomer("SweetHearts");
    EXPECT_EQ(StencilsInScene(), 0) << "nothing before the base coat is confirmed";
    ConfirmBaseCoat();
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(stencils()->GetTotalStencils(), 1);
    EXPECT_EQ(stencils()->GetCurrentStencilNo(), 1);
    EXPECT_EQ(stencils()->GetCurrentStencilColorId(), Enums::ColorID::Gloss_Red);
    // A stencil is still on its way after 0.5 s and has settled after 1.1 s; the other tests rely
    // on the same two times.
    Run(1.1);
    StencilMovementSystem* first = Current();
    ASSERT_TRUE(first->settled());
    EXPECT_NE(first->transform().parent()->gameObject().GetComponent<Prefabs::NailSet::NailSpawnPoint>(), nullptr)
        << "a settled stencil follows the hands";
    // The number counts the stencil that would come next: 2 asks for a second one, which this
    // design does not have.
    gm()->OnStencilCompleted.Raise(2);
    EXPECT_TRUE(first->peeling());
    Run(2.1);
    // Current() could not tell this apart from a new arrival, so the whole scene is counted. The
    // old stencil is still flying at 2.1 s and gone by 3.3 s.
    EXPECT_EQ(StencilsInScene(), 1) << "only the old one, flying off";
    Run(1.2);
    EXPECT_EQ(StencilsInScene(), 0) << "the peeled stencil is gone and no second one came";
}

TEST_F(NailStencilsTest, EachStencilSettlesOneTenthAboveTheOneBefore) {
    StartNailArtCustomer("CandyStripes");
    ConfirmBaseCoat();
    Run(1.1);
    ASSERT_TRUE(Current()->settled());
    const glm::vec3 first = Current()->transform().position();
    EXPECT_NEAR(glm::distance(first, GameLoop::kFirstStencilPosition), 0.0f, 1e-4f);
    std::vector<float> heights{first.y};
    for (int confirmations = 2; confirmations <= 3; ++confirmations) {
        gm()->OnStencilCompleted.Raise(confirmations);
        // Two seconds for the next stencil to set out, then the same 1.1 s flight as the first.
        Run(2.0 + 1.1);
        ASSERT_NE(Current(), nullptr);
        ASSERT_TRUE(Current()->settled()) << "stencil " << confirmations;
        heights.push_back(Current()->transform().position().y);
        // Each layer masks and measures in its turn, however high the stack.
        PaintOverTheNails(heights.back() - heights.front());
        // The sweep was lifted by as much as the stack has grown, 0.1 for the second stencil and
        // 0.2 for the third, so the brush meets each one at the same relative height.
        EXPECT_GT(Current()->negativeStencil->GetComponent<NailArt::StencilPaintMask>()->coverage(), 0.9f)
            << "stencil " << confirmations;
    }
    EXPECT_NEAR(heights[1] - heights[0], 0.1f, 1e-4f);
    EXPECT_NEAR(heights[2] - heights[0], 0.2f, 1e-4f) << "the third settles 0.2 above the first";
    EXPECT_EQ(stencils()->GetCurrentStencilNo(), 3);
}

TEST_F(NailStencilsTest, PaintLandsOnTheNailsOnlyThroughTheOpenAreaAndNotAtAllOncePeeling) {
    StartNailArtCustomer("SweetHearts");
    ConfirmBaseCoat();
    Run(0.5);
    const auto nailPaint = NailPaint();
    const std::vector<std::uint8_t> before = Pixels(*nailPaint);
    PaintOverTheNails();
    EXPECT_EQ(Pixels(*nailPaint), before) << "a stencil on its way masks nothing, and the base coat is closed";
    // Brings the total to 1.2 s, past the landing time.
    Run(0.7);
    ASSERT_TRUE(Current()->settled());
    np::GameObject* open = Current()->negativeStencil.get();
    ASSERT_NE(open, nullptr);
    // Rasterised at the nail texture's own size, so index i means the same texel in the mask and
    // in the pixel snapshots.
    const auto mask = np::MeshTexelMask(*open->GetComponent<np::PaintReceiver>()->mesh(), nailPaint->width(),
                                        nailPaint->height());
    PaintOverTheNails();
    const std::vector<std::uint8_t> after = Pixels(*nailPaint);
    int paintedInside = 0, changedOutside = 0, inside = 0;
    for (std::size_t i = 0; i < mask.size(); ++i) {
        // Four bytes to a texel: texel 10 is compared over bytes 40 to 43, and one differing byte
        // counts as a change.
        const bool changed = !std::equal(after.begin() + i * 4, after.begin() + i * 4 + 4, before.begin() + i * 4);
        inside += mask[i] != 0;
        if (mask[i]) paintedInside += changed;
        else changedOutside += changed;
    }
    EXPECT_EQ(changedOutside, 0) << "closed areas keep their texels";
    // A floor on the open area's size, so that the nine-tenths share below is taken over a real
    // number of texels.
    EXPECT_GT(inside, 1000);
    EXPECT_GT(paintedInside, inside * 9 / 10) << "the open area takes the paint";
    EXPECT_GT(open->GetComponent<NailArt::StencilPaintMask>()->coverage(), 0.9f);

    gm()->OnStencilCompleted.Raise(2);
    const std::vector<std::uint8_t> confirmed = Pixels(*nailPaint);
    // Wiped first because red laid over the same red would leave the pixels equal and hide paint
    // that still got through.
    nailPaint->Clear({0, 0, 0, 0});
    const std::vector<std::uint8_t> cleared = Pixels(*nailPaint);
    Step();
    PaintOverTheNails();
    EXPECT_EQ(Pixels(*nailPaint), cleared) << "a peeling stencil takes no more paint";
    // Shows that there was paint to wipe, so the comparison with the cleared texture means
    // something.
    EXPECT_NE(confirmed, cleared);
}

TEST_F(NailStencilsTest, AStencilConfirmedWhileStillFlyingInTurnsBackWithoutMaskingAndTheNextOneComes) {
    StartNailArtCustomer("CandyStripes");
    ConfirmBaseCoat();
    Run(0.5);
    StencilMovementSystem* early = Current();
    ASSERT_FALSE(early->settled());
    gm()->OnStencilCompleted.Raise(2);
    // Now 1.5 s since the base coat, well past the 1.1 s at which an unconfirmed stencil would
    // have settled.
    Run(1.0);
    EXPECT_FALSE(early->settled()) << "it never lands once confirmed";
    EXPECT_FALSE(early->negativeStencil->GetComponent<np::PaintReceiver>()->enabled());
    // 3.2 s after the confirmation, just over the 2.0 + 1.1 s the next stencil needs to arrive and
    // settle.
    Run(2.2);
    ASSERT_NE(Current(), nullptr);
    EXPECT_TRUE(Current()->settled()) << "the second stencil arrived as usual";
    EXPECT_EQ(stencils()->GetCurrentStencilNo(), 2);
    Run(1.0);
    EXPECT_EQ(StencilsInScene(), 1) << "the first one has flown off and is gone";
}

TEST_F(NailStencilsTest, AStencilAsksForConfirmationOnceItsOpenAreaTakesItsColour) {
    StartNailArtCustomer("SweetHearts");
    ConfirmBaseCoat();
    Run(1.2);
    ASSERT_TRUE(Current()->settled());
    // Taken after settling, since the event may already have been raised earlier in the level;
    // only the increase is checked.
    const int waitsBefore = Count("OnActivityFinishButWait");
    Run(0.5);
    EXPECT_EQ(Count("OnActivityFinishButWait"), waitsBefore) << "an unpainted stencil is not done";
    PaintOverTheNails();
    Step(2);
    EXPECT_EQ(Count("OnActivityFinishButWait"), waitsBefore + 1);
    // The open area stays covered all this while, so a request repeated every frame would show in
    // the count.
    Run(0.5);
    EXPECT_EQ(Count("OnActivityFinishButWait"), waitsBefore + 1) << "asked once";
}

TEST_F(NailStencilsTest, EveryStencilModelCarriesItsPartsAndItsAuthoredPeel) {
    const auto clips = content->animations.ClipNames();
    int stencilModels = 0;
    for (const std::string& name : content->models.Names()) {
        // rfind with position 0 matches only at the start of the name, so this keeps names
        // beginning with "Stencil." and leaves out the base model.
        if (name.rfind("Stencil.", 0) != 0 || name == "Stencil.Base") continue;
        SCOPED_TRACE(name);
        ++stencilModels;
        const np::ObjectTemplate* tmpl = engine->templates().Find(name);
        ASSERT_NE(tmpl, nullptr);
        np::GameObject* model = engine->Instantiate(*tmpl, glm::vec3(0.0f));
        auto* movement = model->GetComponent<StencilMovementSystem>();
        // Fatal checks from here on, because the pointers are followed further down.
        ASSERT_NE(movement, nullptr);
        ASSERT_NE(movement->stencilAnimator.get(), nullptr);
        ASSERT_NE(movement->negativeStencil.get(), nullptr);
        ASSERT_NE(movement->positiveSheet.get(), nullptr);
        EXPECT_FALSE(movement->negativeStencil->GetComponent<np::PaintReceiver>()->enabled()) << "masks only once settled";
        for (const std::string& clip : clips) {
            if (clip.rfind("stencil_", 0) != 0) continue;
            // Every curve of every stencil clip must find its object in every model, as the path
            // is looked up from the model's root.
            for (const np::ClipCurve& curve : content->animations.FindClip(clip)->curves())
                EXPECT_NE(np::FindByPath(model->transform(), curve.path), nullptr) << clip << ": " << curve.path;
        }
        EXPECT_EQ(movement->positiveSheet->transform().parent()->gameObject().name(), "Positive");
        engine->Destroy(model);
    }
    // Without a minimum the test would pass even if no name matched and the loop checked nothing.
    EXPECT_GE(stencilModels, 10);
}

// Needs no scene, as RuleFor works from two colours alone.
TEST(StencilPaintMaskRule, TellsTheStencilColourByTheChannelThatDiffersMost) {
    struct Case {
        const char* name;
        np::Color target, before;
        int channel;
        np::TexelCountRule::Comparison comparison;
    };
    using C = np::TexelCountRule::Comparison;
    const Case cases[] = {
        {"red over white", {0.85f, 0.1f, 0.2f, 1}, {0.97f, 0.95f, 0.93f, 1}, 1, C::Below},
        {"yellow over blue", {0.95f, 0.8f, 0.2f, 1}, {0.2f, 0.4f, 0.9f, 1}, 0, C::Above},
        {"the same colour: any paint", {0.5f, 0.5f, 0.5f, 1}, {0.52f, 0.5f, 0.49f, 1}, 3, C::Above},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const np::TexelCountRule rule = NailArt::StencilPaintMask::RuleFor(c.target, c.before);
        // Red over white differs by -0.12, -0.85 and -0.73, so green decides and must fall:
        // channel 1, Below. Yellow over blue gives 0.75, 0.4 and -0.7, so red decides and must
        // rise: channel 0, Above. In the last case no channel differs by more than 0.02, and the
        // rule turns to alpha, channel 3.
        EXPECT_EQ(rule.channel, c.channel);
        EXPECT_EQ(rule.comparison, c.comparison);
    }
}

}  // namespace
