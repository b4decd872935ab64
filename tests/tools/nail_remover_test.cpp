// The cotton pad: squash and smear shapes, sounds, focus requests and the customer's reactions.
#include <algorithm>

#include "game_core/vocabulary/tags_and_layers.h"
#include "interaction/interactable_entity.h"
#include "platform/paint/paint_between_two_points.h"
#include "platform/paint/paint_sphere.h"
#include "platform/render/mesh_renderer.h"
#include "tools/nail_remover.h"
#include "tools/tool_scene_fixture.h"

namespace {

using Enums::ActivityIdentifier;
// The nail and the pad's layer mask both use this layer; it differs from the one the polish tests
// use.
constexpr int kNailLayer = Enums::Layers::RemovableNailLayer;
constexpr const char* kRub = "Remover.Rub";
constexpr const char* kHoldSound = "Remover.Hold";
constexpr const char* kReleaseSound = "Remover.Release";

// Places a cotton pad above a removable nail and drives it by moving the tool, pressing the
// pointer and stepping frames. What the pad did is read from its blend shape weights, its rubbing
// and haptic flags, the sound counts, the focus requests and the recorded reactions. Moving and
// merely touching are tested apart, because the rub loop needs movement while the reaction clock
// runs on touch alone.
class NailRemoverTest : public tools_test::ToolSceneTest {
protected:
    void SetUp() override {
        ToolSceneTest::SetUp();
        MakeNail(kNailLayer, {0.0f, 0.0f, 0.0f});
        tool = &engine.CreateObject("Tool.NailPolishRemover");
        tool->transform().SetPosition(kOverNail);
        // Attached before the remover, which picks this component up from its own object when it
        // starts.
        tool->AddComponent<Interaction::InteractableEntity>();
        np::GameObject& pad = engine.CreateObject("CottonPad");
        pad.transform().SetParent(&tool->transform(), false);
        padShapes = pad.AddComponent<np::MeshRenderer>();
        np::GameObject& tip = engine.CreateObject("PaintTip");
        tip.transform().SetParent(&tool->transform(), false);
        tip.AddComponent<np::PaintSphere>();
        eraser = tip.AddComponent<np::PaintBetweenTwoPoints>();
        eraser->tip = &tip;
        remover = tool->AddComponent<NailRemover>();
        remover->hitBetween = eraser;
        remover->CottonPadSkinMeshWithBlendShapes = padShapes;
        remover->PaintTip = &tip;
        remover->PaintableMeshesLayerMask = np::LayerMask::Of(kNailLayer);
        remover->removerRubSoundEffect = kRub;
        remover->removerHoldSoundEffect = kHoldSound;
        remover->removerReleaseSoundEffect = kReleaseSound;
        PointerAt(kOnParlour);
        // Uses up the starting frame with the pointer up, so tests begin with a pad that has
        // already started and is not pressed.
        Frame();  // the pad starts
    }

    // One frame with the pad moved by `step` first.
    void MoveBy(glm::vec3 step) {
        // Moves first and then runs the frame, so the step is seen as that frame's movement.
        tool->transform().SetPosition(tool->transform().position() + step);
        Frame();
    }
    float W(int shape) const { return padShapes->GetBlendShapeWeight(shape); }
    std::string Loop() const { return Sounds::SoundManager::GetCurrentLoopClipPlaying(); }

    static constexpr glm::vec3 kOverNail{0.0f, 0.3f, 0.0f};
    static constexpr glm::vec3 kAwayFromNails{10.0f, 0.3f, 0.0f};
    np::GameObject* tool = nullptr;
    np::MeshRenderer* padShapes = nullptr;
    np::PaintBetweenTwoPoints* eraser = nullptr;
    NailRemover* remover = nullptr;
};

TEST_F(NailRemoverTest, StartingOpensTheTreatmentScore) {
    faces->currActivityScore = 3;
    faces->currentMoodEvents = 2;
    // The fixture's pad has started already, so a new one is created to see its start reset the
    // two values set above.
    auto* other = engine.CreateObject("AnotherPad").AddComponent<NailRemover>();
    Frame();
    // The new pad has none of its references assigned, so its start must also work without them.
    EXPECT_EQ(faces->currActivityScore, 0);
    EXPECT_EQ(faces->currentMoodEvents, 0);
    EXPECT_EQ(other->swipeWait, 0.0f);
    EXPECT_EQ(remover->interactableEntity.get(), tool->GetComponent<Interaction::InteractableEntity>());
}

TEST_F(NailRemoverTest, EachMovementDirectionSwellsItsOwnShapesAndStartsTheRub) {
    struct Case {
        const char* name;
        glm::vec3 step;
        bool plusZ, plusX, minusX, minusZ;
        bool rubbing;
    };
    // The diagonal row expects two shapes at once, which shows that the axes are judged separately
    // and not by the strongest one.
    const Case cases[] = {
        {"towards +z", {0, 0, 0.01f}, true, false, false, false, true},
        {"towards +x", {0.01f, 0, 0}, false, true, false, false, true},
        {"towards -x", {-0.01f, 0, 0}, false, false, true, false, true},
        {"towards -z", {0, 0, -0.01f}, false, false, false, true, true},
        {"diagonally", {0.01f, 0, 0.01f}, true, true, false, false, true},
        // Straight up: the movement has a direction but none of the four, so nothing swells and
        // the loop is not started.
        {"straight up", {0, 0.001f, 0}, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tool->transform().SetPosition(kOverNail);
        Frame();  // let go while it is put back, so the jump back is no stroke
        // Clears what the previous row left behind, as the checks below ask only whether a weight
        // is above zero.
        for (int s : {0, 1, 3, 4}) padShapes->SetBlendShapeWeight(s, 0.0f);
        Hold(true);
        // One pressed frame without movement, so the touch itself is over before the stroke is
        // measured.
        Frame();
        for (int i = 0; i < 20; ++i) MoveBy(c.step);
        EXPECT_EQ(W(NailRemover::kTowardsPlusZ) > 0.0f, c.plusZ);
        EXPECT_EQ(W(NailRemover::kTowardsPlusX) > 0.0f, c.plusX);
        EXPECT_EQ(W(NailRemover::kTowardsMinusX) > 0.0f, c.minusX);
        EXPECT_EQ(W(NailRemover::kTowardsMinusZ) > 0.0f, c.minusZ);
        // Twenty frames of swelling must stay within the configured maximum, whichever shapes were
        // used.
        EXPECT_LE(std::max({W(0), W(1), W(3), W(4)}), remover->MaximumBlendingToUse);
        EXPECT_EQ(remover->isRubbing, c.rubbing);
        EXPECT_EQ(remover->ContiniousHapticRunning, c.rubbing);
        EXPECT_EQ(Loop() == kRub, c.rubbing);
        // The release ends the rub, so the next row has to start the loop again. The total after
        // the table relies on this.
        Hold(false);
        Frame();
    }
    // The loop was started once per rubbing case, not once per frame.
    EXPECT_EQ(Played(sounds->SfxAudioSourceForLoop, kRub), 5);
}

TEST_F(NailRemoverTest, PadHeldStillOverANailStaysFullyPressedButStopsTheRub) {
    // At 60 frames per second this is 2 per frame, more than a whole blend, so the exact
    // comparisons below need no settling time.
    remover->BlendSpeed = 120.0f;  // every blend lands in one frame
    Hold(true);
    Frame();
    for (int i = 0; i < 10; ++i) MoveBy({0.02f, 0, 0});
    // Both conditions must hold before the pad stops, or the checks that they ended would prove
    // nothing.
    ASSERT_TRUE(remover->isRubbing);
    ASSERT_EQ(Loop(), kRub);
    Frames(10);  // still
    // The press depends on touching the nail, so it stays at its full value while the sound, the
    // haptic and the directional shape end with the movement.
    EXPECT_FLOAT_EQ(W(NailRemover::kPressed), NailRemover::kRubbingPress);
    EXPECT_FALSE(remover->isRubbing);
    EXPECT_FALSE(remover->ContiniousHapticRunning);
    EXPECT_NE(Loop(), kRub);
    EXPECT_EQ(W(NailRemover::kTowardsPlusX), 0.0f);
}

TEST_F(NailRemoverTest, PressingOverANailSquashesHarderThanPressingInTheAir) {
    remover->BlendSpeed = 6.0f;
    Hold(true);
    // Five seconds give the press time to settle, so the comparison is between end values and not
    // between moments on the way.
    Frames(300);
    const float overNail = W(NailRemover::kPressed);
    // Still held during the move, so the only difference between the two readings is whether a
    // nail lies underneath.
    tool->transform().SetPosition(kAwayFromNails);
    Frames(300);
    const float inTheAir = W(NailRemover::kPressed);
    EXPECT_NEAR(inTheAir, NailRemover::kHeldPress, 0.5f);
    // The margin of 10 is far above the 0.5 allowed for settling, so the two press depths cannot
    // be confused.
    EXPECT_GT(overNail, NailRemover::kHeldPress + 10.0f);
    Hold(false);
    Frames(300);
    EXPECT_LT(W(NailRemover::kPressed), 1.0f) << "let go, the pad springs back";
}

TEST_F(NailRemoverTest, PressAndReleaseOnTheInterfaceAreSilentButThePadStillSquashes) {
    struct Case {
        const char* name;
        glm::vec2 at;
        bool heard;
    };
    const Case cases[] = {{"on the parlour", kOnParlour, true}, {"on the colour palette", kOnPalette, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int holds = Played(sounds->SfxAudioSourceForOnce, kHoldSound);
        const int releases = Played(sounds->SfxAudioSourceForOnce, kReleaseSound);
        focus.clear();
        // The previous row may leave the pad partly squashed; from zero, any weight found below
        // was made by this press.
        padShapes->SetBlendShapeWeight(NailRemover::kPressed, 0.0f);
        PointerAt(c.at);
        Hold(true);
        // Five held frames must still give one hold sound, since the sound belongs to the press
        // and not to the holding.
        Frames(5);
        EXPECT_GT(W(NailRemover::kPressed), 0.0f) << "the press shape ignores the interface";
        Hold(false);
        Frame();
        EXPECT_EQ(Played(sounds->SfxAudioSourceForOnce, kHoldSound) - holds, c.heard ? 1 : 0);
        EXPECT_EQ(Played(sounds->SfxAudioSourceForOnce, kReleaseSound) - releases, c.heard ? 1 : 0);
        // The focus requests follow the same rule as the sounds: one on press and one on release,
        // and none when the stroke begins on the palette.
        EXPECT_EQ(focus, (c.heard ? std::vector<bool>{true, false} : std::vector<bool>{}));
    }
}

TEST_F(NailRemoverTest, LeavingTheNailRelaxesEveryDirectionAndStopsTheLoopAtOnce) {
    Hold(true);
    Frame();
    // A diagonal stroke fills two shapes, so the test can see both of them relax.
    for (int i = 0; i < 30; ++i) MoveBy({0.01f, 0, 0.01f});
    const float plusX = W(NailRemover::kTowardsPlusX);
    const float plusZ = W(NailRemover::kTowardsPlusZ);
    ASSERT_GT(plusX, 0.0f);
    ASSERT_TRUE(remover->isRubbing);
    // The extra 0.01 on both axes keeps the direction diagonal, so the shapes fall because the
    // nail is gone and not because the movement changed.
    tool->transform().SetPosition(kAwayFromNails + glm::vec3(0.01f, 0, 0.01f));  // still moving the same way
    Frame();
    EXPECT_FALSE(remover->isRubbing);
    EXPECT_FALSE(remover->ContiniousHapticRunning);
    EXPECT_NE(Loop(), kRub);
    // After one frame the weights need only be lower than before, as they fade, while the flags
    // and the loop must already be off.
    EXPECT_LT(W(NailRemover::kTowardsPlusX), plusX);
    EXPECT_LT(W(NailRemover::kTowardsPlusZ), plusZ);
}

TEST_F(NailRemoverTest, CustomerReactsOnTheFirstRubbingFrameAndThenEveryFiveSecondsOfRubbing) {
    const int voice = Played(sounds->voiceOverAudioSource, "Voice.Wow");
    Hold(true);
    Frame();  // pressed, not yet rubbing: the frame's movement is zero but the pad touches
    ASSERT_EQ(reactions.size(), 1u) << "a pad pressed on the nail counts as rubbing from its first frame";
    EXPECT_TRUE(reactions[0].positive);
    EXPECT_EQ(reactions[0].identifier, ActivityIdentifier::NailRemover);
    EXPECT_EQ(Played(sounds->voiceOverAudioSource, "Voice.Wow") - voice, 1);

    // The pad is not moved here and the clock still runs, so touching the nail is what counts.
    // With the first frame this makes 241 frames, about 4.02 s.
    Frames(240);  // 4 s on the nail
    EXPECT_EQ(reactions.size(), 1u);
    // Time off the nail neither counts nor resets what was rubbed.
    tool->transform().SetPosition(kAwayFromNails);
    // Ten seconds away is twice the interval, so a clock that ran off the nail would certainly add
    // a reaction.
    Frames(600);
    EXPECT_EQ(reactions.size(), 1u);
    tool->transform().SetPosition(kOverNail);
    // 241 + 62 = 303 frames on the nail, or 5.05 s, just past the interval. Had the time away
    // reset the clock, 62 frames would be far too few.
    Frames(62);  // a little over the missing second
    EXPECT_EQ(reactions.size(), 2u);
    EXPECT_EQ(Count(false), 0) << "the pad never upsets the customer";
    EXPECT_EQ(Played(sounds->voiceOverAudioSource, "Voice.Wow") - voice, 2);
}

TEST_F(NailRemoverTest, AnyCompletedActivitySwitchesTheErasingOffUntilTheToolIsGone) {
    Hold(true);
    Frame();
    // Shows the eraser was on before the event, so that the next check sees a real change.
    ASSERT_TRUE(eraser->enabled()) << "the pad wipes under its own touch";
    // Raised with no activity at all, so the pad has to react to the event itself without reading
    // its argument.
    hub->OnActivityCompleted.Raise(nullptr);
    EXPECT_FALSE(eraser->enabled());
    Frame();
    EXPECT_FALSE(eraser->enabled()) << "still held, but the treatment is over";
    // A full release and new press follow, since a fresh touch is the moment at which the pad
    // would normally switch the eraser on.
    Hold(false);
    Frame();
    Hold(true);
    Frame();
    EXPECT_FALSE(eraser->enabled()) << "nor does a new touch wipe";
    // Switched on by hand so that a handler still subscribed would visibly switch it off again.
    eraser->SetEnabled(true);
    tool->SetActive(false);  // flown away
    hub->OnActivityCompleted.Raise(nullptr);
    EXPECT_TRUE(eraser->enabled()) << "a disabled pad no longer listens";
}

TEST_F(NailRemoverTest, InstantHapticPlaysTheAuthoredPattern) {
    remover->HapticTypeToUse = "medium";
    EXPECT_TRUE(remover->CallOperation("StartInstantHaptic"));
    // Stops the test on an empty history, because back() on an empty container is undefined.
    ASSERT_FALSE(np::Haptics::Instance().history().empty());
    // Looks at the latest entry alone, so entries recorded earlier do not matter.
    EXPECT_EQ(np::Haptics::Instance().history().back(), "medium");
}

}  // namespace
