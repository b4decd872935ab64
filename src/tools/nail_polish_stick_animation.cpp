/*
 * Builds the brush's state machine and its two clips in code. Setting PaintingState leads from
 * Idle or BrushUp to BrushDown, and clearing it leads from BrushDown to BrushUp; no transition
 * returns to Idle. Events name NailPolish methods as strings, so a rename there has to be repeated
 * here.
 */
#include "tools/nail_polish_stick_animation.h"

#include "platform/animation/animation_clip.h"

namespace {
constexpr float kDip = -0.06f;      // how far the brush sinks onto the nail
constexpr float kDipSeconds = 0.12f;

// The two clips mirror each other: down eases from 0 to -0.06 and up from -0.06 to 0, so each
// starts at the height where the other ends.
std::shared_ptr<const np::AnimationClip> BrushClip(const char* name, float from, float to, bool down) {
    auto clip = std::make_shared<np::AnimationClip>(name, kDipSeconds, false);
    clip->AddCurve("Brush", np::AnimatedProperty::LocalPositionY,
                   np::AnimationCurve::EaseInOut(0.0f, from, kDipSeconds, to));
    clip->AddEvent(0.0f, "PlaySFXAccordingly");
    if (down) {
        clip->AddEvent(kDipSeconds, "PlayBrushDragSfx");
    } else {
        // Ends the drag loop that the down clip started at its end.
        clip->AddEvent(0.0f, "StopBrushSfx");
        clip->AddEvent(kDipSeconds, "SpawnNailPolishDroplets");
    }
    return clip;
}

std::shared_ptr<const np::AnimatorController> Build() {
    auto controller = std::make_shared<np::AnimatorController>("NailPolishStick");
    controller->AddParameter("PaintingState", np::AnimatorParameterType::Bool);
    // The resting state has no clip and plays no events, so a brush that never paints is silent.
    controller->AddState("Idle", nullptr);
    controller->AddState("BrushDown", BrushClip("nail_polish_brush_down", 0.0f, kDip, true));
    controller->AddState("BrushUp", BrushClip("nail_polish_brush_up", kDip, 0.0f, false));
    controller->AddTransition({"Idle", "BrushDown", {"PaintingState"}, std::nullopt, 0.0f});
    controller->AddTransition({"BrushUp", "BrushDown", {"PaintingState"}, std::nullopt, 0.0f});
    controller->AddTransition({"BrushDown", "BrushUp", {"!PaintingState"}, std::nullopt, 0.0f});
    return controller;
}
}  // namespace

std::shared_ptr<const np::AnimatorController> NailPolishStickController() {
    static const std::shared_ptr<const np::AnimatorController> controller = Build();
    return controller;
}
