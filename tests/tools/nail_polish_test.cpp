// The polish brush: when it paints, its bristles, its events and the customer's reactions.
#include <memory>

#include "game_core/vocabulary/tags_and_layers.h"
#include "nail_model/color_data_manager.h"
#include "nail_model/nail_colors_data.h"
#include "platform/animation/animator.h"
#include "platform/paint/paint_between_two_points.h"
#include "platform/paint/paint_receiver.h"
#include "platform/paint/paint_sphere.h"
#include "platform/paint/paint_texture.h"
#include "platform/particles/particle_system.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"
#include "tools/nail_polish.h"
#include "tools/nail_polish_stick_animation.h"
#include "tools/nail_polish_swipe_based_rotation.h"
#include "tools/tool_scene_fixture.h"

namespace {

using Enums::ActivityIdentifier;
using Enums::NailPolishColorSelection;
// Used for both the nail and the brush's layer mask; the two have to match for the brush to detect
// the nail.
constexpr int kNailLayer = Enums::Layers::PaintableNailLayer;

// Sets up a polish brush over a paintable nail and wires it to the parts it switches: hit system,
// particles, tilt and animator. Tests choose a position, press or release the pointer and step
// frames, then compare those four switches, the bristle shapes and the recorded events, focus
// requests and reactions. Some tests skip the frame loop and call the brush's methods directly, to
// check a sound, a fill or a colour change on its own.
class NailPolishTest : public tools_test::ToolSceneTest {
protected:
    void SetUp() override {
        ToolSceneTest::SetUp();
        nail = &MakeNail(kNailLayer, {0.0f, 0.0f, 0.0f});
        nail->AddComponent<np::PaintReceiver>(np::PaintTexture::Create("NailPaint", 8, 8));
        requested.colorId = Enums::ColorID::Gloss_Red;
        // The manager holds a pointer to this fixture member, so changing the requested colour
        // here changes what the customer is seen to want.
        gm->nailPolishPreviewColor = &requested;

        tool = &engine.CreateObject("Tool.NailPolish");
        tool->transform().SetPosition(kOverNail);
        np::GameObject& brush = engine.CreateObject("Brush");
        brush.transform().SetParent(&tool->transform(), false);
        bristles = brush.AddComponent<np::MeshRenderer>();
        // Separate instances let the colour test show that a tint reaches one slot and leaves slot
        // 0 alone.
        bristles->SetSharedMaterials({std::make_shared<np::Material>(), std::make_shared<np::Material>(),
                                      std::make_shared<np::Material>()});
        np::GameObject& tip = engine.CreateObject("PaintTip");
        tip.transform().SetParent(&tool->transform(), false);
        tip.transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});  // looks down at the nail
        paint = tip.AddComponent<np::PaintSphere>();
        hitSystem = tip.AddComponent<np::PaintBetweenTwoPoints>();
        hitSystem->tip = &tip;
        // The hit system and the particle emission both start off, so that finding them on proves
        // the brush switched them.
        hitSystem->SetEnabled(false);
        rubbing = tip.AddComponent<np::ParticleSystem>();
        rubbing->SetEmissionEnabled(false);
        tilt = tool->AddComponent<NailPolishSwipeBasedRotation>();
        animator = tool->AddComponent<np::Animator>(NailPolishStickController());

        // Added after the parts it refers to, and fully wired before the first frame, in which it
        // starts.
        polish = tool->AddComponent<NailPolish>();
        polish->PaintTip = &tip;
        polish->PaintableMeshesLayerMask = np::LayerMask::Of(kNailLayer);
        polish->SkinMeshRenderer = bristles;
        polish->PaintSetting = paint;
        polish->PaintingHitSystem = hitSystem;
        polish->PaintBrushRubbingParticleEffect = rubbing;
        polish->NailPolishStickAnimator = animator;
        polish->nailPolishDownSoundEffect = "Polish.Down";
        polish->nailPolishUpSoundEffect = "Polish.Up";
        polish->nailPolishDragSoundEffect = "Polish.Drag";
        PointerAt(kOnParlour);
        // Runs with nothing held, so every test begins with a started brush that is not in a
        // stroke.
        Frame();  // the brush starts
    }

    void Pick(Enums::ColorID id) { gm->selectedColorId = id; }
    // What a colour button raises (only the handlers matter here, not the event's trace).
    void PickOnPalette(const np::Texture* texture, np::Color color) {
        np::Event<const np::Texture*, np::Color, Enums::ColorID>& changed = gm->OnPaintColorChanged;
        // The id is None whatever the colour, so tests using this helper can check the texture and
        // tint but not the customer's verdict.
        changed.Raise(texture, color, Enums::ColorID::None);
    }
    void MoveBy(glm::vec3 step) {
        // The move comes before the frame, so that the brush sees the whole step as that frame's
        // movement.
        tool->transform().SetPosition(tool->transform().position() + step);
        Frame();
    }
    bool Painting() const {
        // Needs all four switches on, while Idle needs all four off. A half-switched brush
        // satisfies neither, which is why a test may check both.
        return hitSystem->enabled() && rubbing->emissionEnabled() && tilt->IsAllowedToRotateWithMovement &&
               animator->GetBool(NailPolish::kPaintingState);
    }
    bool Idle() const {
        return !hitSystem->enabled() && !rubbing->emissionEnabled() && !tilt->IsAllowedToRotateWithMovement &&
               !animator->GetBool(NailPolish::kPaintingState);
    }

    static constexpr glm::vec3 kOverNail{0.0f, 1.0f, 0.0f};
    static constexpr glm::vec3 kOverEmptyTable{10.0f, 1.0f, 0.0f};
    NailArt::NailColorsData requested;
    np::GameObject* nail = nullptr;
    np::GameObject* tool = nullptr;
    np::MeshRenderer* bristles = nullptr;
    np::PaintSphere* paint = nullptr;
    np::PaintBetweenTwoPoints* hitSystem = nullptr;
    np::ParticleSystem* rubbing = nullptr;
    NailPolishSwipeBasedRotation* tilt = nullptr;
    np::Animator* animator = nullptr;
    NailPolish* polish = nullptr;
};

TEST_F(NailPolishTest, PaintsExactlyWhileHeldOverANail) {
    struct Case {
        const char* name;
        glm::vec3 at;
        bool held;
        bool painting;
    };
    const Case cases[] = {
        {"held over a nail", kOverNail, true, true},
        {"hovering over a nail", kOverNail, false, false},
        {"held over the empty table", kOverEmptyTable, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Position and pointer are set before any frame of the row runs, so the brush never sees a
        // mix of two rows.
        tool->transform().SetPosition(c.at);
        Hold(c.held);
        Frames(2);
        EXPECT_EQ(Painting(), c.painting);
        EXPECT_EQ(Idle(), !c.painting) << "every switch moves together";
        // The flag is expected to be clear during a painting stroke and set in the two rows that
        // do not paint.
        EXPECT_EQ(polish->nailPolishDropAlreadyGeneratedOnThisStroke, !c.painting);
        // Ends the stroke before the next row, which would otherwise start with the pointer
        // already down.
        Hold(false);
        Frame();
    }
    // The last row ended over the empty table, so this also shows that leaving the nail does not
    // clear the remembered object.
    EXPECT_EQ(polish->PaintingObject.get(), nail) << "the nail carries paint";
}

TEST_F(NailPolishTest, AStrokeThatBeginsOnAColourButtonDoesNothingThatFrame) {
    struct Case {
        const char* name;
        glm::vec2 at;
        bool acts;
    };
    const Case cases[] = {{"on the parlour", kOnParlour, true}, {"on a colour button", kOnPalette, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pick(Enums::ColorID::Gloss_Red);
        // Makes a reaction due in the very next painting frame, so that its absence in the palette
        // row means the frame was skipped.
        polish->ChangeNailColor(nullptr, np::Color::White(), Enums::ColorID::Gloss_Red);  // reaction due at once
        reactions.clear();
        polishEvents.clear();
        // Read before the tool is moved by 0.1; a frame that acts must then store a different
        // position.
        const glm::vec3 before = polish->thisFramePosition;
        tool->transform().SetPosition(kOverNail + glm::vec3(0.1f, 0.0f, 0.0f));
        PointerAt(c.at);
        Hold(true);
        // A single frame, because the rule concerns the frame in which the stroke begins.
        Frame();
        EXPECT_EQ(Painting(), c.acts);
        EXPECT_EQ(reactions.size(), c.acts ? 1u : 0u);
        // The list holds no release event yet, since the pointer is still down at this point.
        EXPECT_EQ(polishEvents, (c.acts ? std::vector<std::string>{"hold"} : std::vector<std::string>{}));
        EXPECT_EQ(polish->thisFramePosition == before, !c.acts) << "not even the positions move on";
        Hold(false);
        Frame();
        // Puts the tool back and lets a frame pass with the pointer up, so the second row starts
        // from the same stored position as the first.
        tool->transform().SetPosition(kOverNail);
        Frame();
    }
}

TEST_F(NailPolishTest, OverTheEmptyTableTheBristlesRelaxAndTheReactionClockStands) {
    Pick(Enums::ColorID::Gloss_Red);
    Hold(true);
    // Thirty steps of 0.005 move the brush 0.15 in all, enough to bend the bristles well past half
    // while it stays over the nail.
    for (int i = 0; i < 30; ++i) MoveBy({0.0f, 0.0f, -0.005f});
    const float bent = bristles->GetBlendShapeWeight(0);
    ASSERT_GT(bent, 50.0f);
    ASSERT_EQ(reactions.size(), 1u);
    // Kept for an exact comparison below: adding even one frame's time over the table would make
    // it fail.
    const float clock = polish->swipeTime;
    tool->transform().SetPosition(kOverEmptyTable);
    // The same motion as before, so what relaxes the bristles is the missing nail and not a brush
    // at rest.
    for (int i = 0; i < 30; ++i) MoveBy({0.0f, 0.0f, -0.005f});
    EXPECT_LT(bristles->GetBlendShapeWeight(0), bent * 0.01f);
    EXPECT_EQ(bristles->GetBlendShapeWeight(1), 0.0f);
    EXPECT_EQ(polish->swipeTime, clock);
    EXPECT_EQ(reactions.size(), 1u);
    EXPECT_TRUE(Idle());
}

TEST_F(NailPolishTest, BristlesBendAgainstTheStroke) {
    struct Case {
        const char* name;
        glm::vec3 step;
        int bent;  // shape index that bends
    };
    // Sideways strokes share shape 0 with strokes towards the player; shape 1 is expected to bend
    // in the row that moves away.
    const Case cases[] = {
        {"towards the player", {0.0f, 0.0f, -0.01f}, 0},
        {"sideways", {0.01f, 0.0f, 0.0f}, 0},
        {"away from the player", {0.0f, 0.0f, 0.01f}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tool->transform().SetPosition(kOverNail);
        Hold(false);
        // Half a second with the pointer up lets the shape bent by the previous row relax, so the
        // limits below measure this row alone.
        Frames(30);
        Hold(true);
        for (int i = 0; i < 20; ++i) MoveBy(c.step);
        EXPECT_GT(bristles->GetBlendShapeWeight(c.bent), 90.0f);
        // With two shapes, 1 - bent picks the other one: 0 gives 1 and 1 gives 0.
        EXPECT_LT(bristles->GetBlendShapeWeight(1 - c.bent), 10.0f);
        // The flag follows the shape and not the exact direction, so it is also true for the
        // sideways row.
        EXPECT_EQ(polish->lastMovementWasDownWards, c.bent == 0);
    }
}

TEST_F(NailPolishTest, OnlyTheAlwaysVisiblePanelKeepsTheCameraStill) {
    struct Case {
        NailPolishColorSelection panel;
        bool asksForFocus;
    };
    // The last row casts a raw number to the panel type to show that a value other than Always
    // takes the focus-requesting path.
    const Case cases[] = {{NailPolishColorSelection::Once, true},
                          {NailPolishColorSelection::Always, false},
                          {NailPolishColorSelection::AutoHide, true},
                          {static_cast<NailPolishColorSelection>(7), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(Enums::EnumName(c.panel));
        // This is a static setting rather than part of the brush, so each row has to write it
        // before its stroke.
        Enums::AbTestingManager::ab_color_panel_always_visible = c.panel;
        focus.clear();
        polishEvents.clear();
        Hold(true);
        Frames(3);
        Hold(false);
        Frames(2);
        // The stroke events are the same for every panel, and three held frames raise a single
        // hold; the panel changes the focus requests alone.
        EXPECT_EQ(polishEvents, (std::vector<std::string>{"hold", "left"}));
        EXPECT_EQ(focus, (c.asksForFocus ? std::vector<bool>{true, false} : std::vector<bool>{}));
    }
}

TEST_F(NailPolishTest, TheCustomerJudgesTheColourOnTheFirstStrokeAndEveryFiveSeconds) {
    struct Case {
        const char* name;
        Enums::ColorID picked;
        bool positive;
    };
    const Case cases[] = {{"the requested colour", Enums::ColorID::Gloss_Red, true},
                          {"another colour", Enums::ColorID::None, false}};
    // The fixture asks for Gloss_Red, so the first row matches the request and the second, with
    // None, does not.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pick(c.picked);
        // Restarts the reaction clock, so the second row does not inherit the time painted in the
        // first.
        polish->ChangeNailColor(nullptr, np::Color::White(), c.picked);
        reactions.clear();
        // Plays add up over the whole test, so the row compares against this starting count.
        const int cheers = Played(sounds->voiceOverAudioSource, "Voice.Wow");
        tool->transform().SetPosition(kOverNail);
        Hold(true);
        // The first painting frame gives its verdict at once, without waiting for the interval.
        Frame();
        ASSERT_EQ(reactions.size(), 1u);
        // Together with the first frame this makes 299 frames, or 4.98 s. The next three bring it
        // to 302, or 5.03 s, so the second reaction must fall within them.
        Frames(298);  // just under 5 s
        EXPECT_EQ(reactions.size(), 1u);
        Frames(3);
        ASSERT_EQ(reactions.size(), 2u);
        for (const auto& r : reactions) {
            EXPECT_EQ(r.positive, c.positive);
            EXPECT_EQ(r.identifier, ActivityIdentifier::NailPolish);
        }
        // A positive verdict comes with a cheer, so two reactions give two cheers; a negative one
        // plays none.
        EXPECT_EQ(Played(sounds->voiceOverAudioSource, "Voice.Wow") - cheers, c.positive ? 2 : 0);
        // A new colour restarts the clock: its first stroke is judged at once.
        polish->ChangeNailColor(nullptr, np::Color::White(), c.picked);
        Frame();
        EXPECT_EQ(reactions.size(), 3u);
        Hold(false);
        Frame();
    }
}

TEST_F(NailPolishTest, TheColourReachesBristlesParticlesAndPaintButNotTheBlendMode) {
    auto pinkPaint = std::make_shared<np::Texture>("Paint.Pink", 4, 4);
    // A value set beforehand, so that a colour change which also reset the mode would show up
    // below.
    paint->SetBlendModeIndex(7);
    const np::Color pink{1.0f, 0.4f, 0.7f, 1.0f};
    // The level controller hands the first colour over through the shared base.
    PaintToolColor* asPaintTool = polish;
    asPaintTool->InitializeNailColor(pinkPaint.get(), pink);
    EXPECT_EQ(bristles->sharedMaterials()[NailPolish::kColorMaterialIndex]->color, pink);
    EXPECT_NE(bristles->sharedMaterials()[0]->color, pink);
    EXPECT_EQ(rubbing->startColor(), pink);
    EXPECT_EQ(paint->blendTexture().get(), pinkPaint.get());
    EXPECT_EQ(paint->blendModeIndex(), 7);
    EXPECT_EQ(polish->nailPolishColor, pinkPaint.get());
    EXPECT_EQ(polish->paintSphereToPaint(), paint);
    // A pick on the palette arrives the same way.
    auto bluePaint = std::make_shared<np::Texture>("Paint.Blue", 4, 4);
    PickOnPalette(bluePaint.get(), np::Color{0.1f, 0.2f, 0.9f, 1.0f});
    EXPECT_EQ(paint->blendTexture().get(), bluePaint.get());
    // Deactivating the tool must end its subscription. The following pick raises pink, so a brush
    // still listening would replace the blue texture.
    tool->SetActive(false);
    PickOnPalette(pinkPaint.get(), pink);
    EXPECT_EQ(paint->blendTexture().get(), bluePaint.get()) << "a brush taken away no longer listens";
}

TEST_F(NailPolishTest, DownAndUpSoundsPlayOncePerDipAndTheDragLoopOnlyWhileDown) {
    // No frame runs in this test, so the counts come from the direct calls alone and the animator
    // state stays as the test sets it.
    const auto downs = [&] { return Played(sounds->SfxAudioSourceForOnce, "Polish.Down"); };
    const auto ups = [&] { return Played(sounds->SfxAudioSourceForOnce, "Polish.Up"); };
    polish->PlaySFXAccordingly();
    EXPECT_EQ(ups(), 0) << "an idle brush has nothing to lift";
    animator->SetBool(NailPolish::kPaintingState, true);
    // The sounds follow a change of the painting state, not the state itself: the second call
    // finds the brush already down and plays nothing.
    polish->PlaySFXAccordingly();
    polish->PlaySFXAccordingly();
    EXPECT_EQ(downs(), 1);
    EXPECT_TRUE(polish->isNailPolishDown());
    polish->PlayBrushDragSfx();
    // A repeated request must not restart the loop, which would be heard as a stutter, so the
    // count stays at 1.
    polish->PlayBrushDragSfx();
    EXPECT_EQ(Played(sounds->SfxAudioSourceForLoop, "Polish.Drag"), 1);
    animator->SetBool(NailPolish::kPaintingState, false);
    polish->PlaySFXAccordingly();
    polish->PlaySFXAccordingly();
    EXPECT_EQ(ups(), 1);
    polish->StopBrushSfx();
    EXPECT_EQ(Sounds::SoundManager::GetCurrentLoopClipPlaying(), "");
    // Starts a loop the brush does not own. StopBrushSfx has to compare the current clip with its
    // own before stopping it.
    Sounds::SoundManager::PlayLoop("Remover.Rub");
    polish->StopBrushSfx();
    EXPECT_EQ(Sounds::SoundManager::GetCurrentLoopClipPlaying(), "Remover.Rub") << "another tool's loop is left alone";
}

TEST_F(NailPolishTest, FillingCoversTheWholeLayerOnlyForTheFillableModes) {
    struct Case {
        int mode;
        bool fills;
    };
    // Modes 0, 7 and 9 can be filled; 3 stands for a mode in which the call must leave both the
    // texture and the group unchanged.
    const Case cases[] = {{0, true}, {7, true}, {9, true}, {3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // A fresh texture in every row, since the coverage from a filled row would hide a later
        // row that fills nothing.
        auto texture = np::PaintTexture::Create("Layer", 8, 8);
        np::GameObject& layer = engine.CreateObject("Layer");
        np::GameObject& nailObject = engine.CreateObject("Nail");
        nailObject.transform().SetParent(&layer.transform(), false);
        // Parent and child carry receivers for the same texture and group 2, matching the group
        // set on the brush below. The fill is then asked for through the child.
        nailObject.AddComponent<np::PaintReceiver>(texture, 2);
        layer.AddComponent<np::PaintReceiver>(texture, 2);
        paint->SetBlendModeIndex(c.mode);
        polish->group = 2;
        polish->FillPaintComplete(&nailObject);
        int covered = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) covered += texture->texture()->GetPixel(x, y).a == 255;
        // Counts texels with full alpha, so 64 means the entire 8 by 8 texture was covered and a
        // partial or faint fill fails.
        EXPECT_EQ(covered, c.fills ? 64 : 0);
        EXPECT_EQ(polish->group, c.fills ? 0 : 2) << "a fill goes back to the first group";
    }
}

TEST_F(NailPolishTest, NextActivityFinishesTheActivityOnlyWhenSomebodyListens) {
    // Has to come before the listener is added, as this is the one call that meets an event
    // without handlers.
    polish->NextActivityInvoked();  // nobody listens: nothing to do, nothing breaks
    int finished = 0;
    gm->OnActivityFinish.Add([&] { ++finished; });
    // Goes through the lookup by name, so it fails if the operation is not registered under this
    // exact string.
    EXPECT_TRUE(polish->CallOperation("NextActivityInvoked"));
    EXPECT_EQ(finished, 1);
}

TEST_F(NailPolishTest, StartingOpensTheTreatmentScoreAndTakesThePickedColourWhenThePanelShowsOnce) {
    Enums::AbTestingManager::ab_color_panel_always_visible = NailPolishColorSelection::Once;
    auto* colours = engine.CreateObject("ColorDataManager").AddComponent<NailArt::ColorDataManager>();
    auto refs = std::make_shared<NailArt::ColorRefData>();
    auto redPaint = std::make_shared<np::Texture>("Paint.Red", 4, 4);
    refs->colorReferencesHandler.push_back({Enums::ColorID::Gloss_Red, redPaint, "Thumb.Red"});
    colours->colorRefData = refs;
    NailArt::NailColorsData red;
    red.colorId = Enums::ColorID::Gloss_Red;
    red.nailPolishColor = {0.9f, 0.1f, 0.1f, 1.0f};
    colours->currentlySelectedBaseColor = &red;
    faces->currActivityScore = 4;
    // The fixture's brush has already started, so a second one is needed to observe a start with
    // the score, panel setting and colour data in place.
    np::GameObject& second = engine.CreateObject("SecondBrush");
    auto* sphere = second.AddComponent<np::PaintSphere>();
    auto* other = second.AddComponent<NailPolish>();
    other->PaintSetting = sphere;
    // The new brush starts in this frame, so everything it reads on starting must be assigned
    // above this line.
    Frame();
    EXPECT_EQ(faces->currActivityScore, 0);
    ASSERT_EQ(sphere->blendTexture(), redPaint);
    // Equality compares the raw pointers alone. When owner_before is false both ways, the two
    // pointers share one reference count, so the texture lives as long as the paint uses it.
    EXPECT_FALSE(sphere->blendTexture().owner_before(redPaint) || redPaint.owner_before(sphere->blendTexture()))
        << "the paint keeps the catalogue's own texture alive";
    EXPECT_EQ(other->currentColor, red.nailPolishColor);
}

TEST_F(NailPolishTest, SwipeTiltFollowsSidewaysStrokesHoldsOnForwardOnesAndStraightensAfter) {
    polish->SetEnabled(false);  // the test drives the permission itself
    struct Case {
        const char* name;
        bool allowed;
        bool stopDefault;
        glm::vec3 step;
        bool turns;           // the heading changes
        bool towardsNeutral;  // and it comes closer to the neutral rotation
    };
    // The steps are per frame: 0.05 is enough to count as a stroke, while 0.005 is a tenth of that
    // and must leave the heading unchanged.
    const Case cases[] = {
        {"painting sideways", true, false, {-0.05f, 0, 0}, true, false},
        {"painting forwards", true, false, {0, 0, 0.05f}, false, false},
        {"painting, too slow to count", true, false, {0.005f, 0, 0}, false, false},
        {"not painting", false, false, {0.05f, 0, 0}, true, true},
        {"not painting, heading owned elsewhere", false, true, {0.05f, 0, 0}, false, false},
    };
    // A heading between +x and +z is away from neutral, which leaves room to see a turn back
    // towards it.
    const glm::quat start = np::LookRotation({1.0f, 0.0f, 1.0f});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tilt->IsAllowedToRotateWithMovement = c.allowed;
        tilt->shouldStopDefaultRotation = c.stopDefault;
        tool->transform().SetRotation(start);
        Frame();
        // Set a second time because the frame above may already have turned the tool; the ten
        // measured frames then begin exactly at start.
        tool->transform().SetRotation(start);
        for (int i = 0; i < 10; ++i) MoveBy(c.step);
        const glm::quat now = tool->transform().rotation();
        // The absolute value is needed because q and -q are the same rotation. A dot product of
        // 0.99999 is a turn of about half a degree, so smaller changes count as none.
        EXPECT_EQ(std::abs(glm::dot(now, start)) < 0.99999f, c.turns);
        if (c.turns) {
            const float before = std::abs(glm::dot(start, glm::quat(1, 0, 0, 0)));
            // The dot product with the identity is the cosine of half the angle to neutral, so a
            // larger value means the heading has come closer.
            EXPECT_EQ(std::abs(glm::dot(now, glm::quat(1, 0, 0, 0))) > before, c.towardsNeutral);
        }
    }
}

}  // namespace
