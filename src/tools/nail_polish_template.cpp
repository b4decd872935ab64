#include "tools/nail_polish_template.h"

#include "game_core/vocabulary/tags_and_layers.h"
#include "interaction/interactable_entity.h"
#include "platform/animation/animator.h"
#include "platform/engine.h"
#include "platform/log/log.h"
#include "platform/paint/paint_between_two_points.h"
#include "platform/paint/paint_sphere.h"
#include "platform/particles/particle_system.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/game_object.h"
#include "tools/nail_art_brush.h"
#include "tools/nail_polish.h"
#include "tools/nail_polish_screen_based_rotation.h"
#include "tools/nail_polish_stick_animation.h"
#include "tools/nail_polish_swipe_based_rotation.h"
#include "tools/tool_paint_tip.h"
#include "tools/tool_placement.h"
#include "tools/tool_working_heights.h"

namespace GameLoop {

namespace {
constexpr int kAlphaBlendMode = 0;
// A stroke down the middle of a nail covers its crown at full strength and lays a softer coat
// down its sides, which curve some 0.3 below the tip; a stroke beside it finishes them.
constexpr float kPaintRadius = 0.4f;
constexpr float kPaintHardness = 0.6f;
// The nail-art brush paints at the point its tip touches: a slimmer, crisper dab.
constexpr float kArtPaintRadius = 0.24f;
constexpr float kArtPaintHardness = 0.75f;

// Glossy flecks shed from the bristles while painting; the brush turns their emission on and
// off and tints them with the polish.
np::ParticleSystem& AddRubbingParticles(np::GameObject& tip) {
    np::GameObject& object = tip.engine().CreateObject("PaintBrushRubbingParticles", &tip.scene());
    object.transform().SetParent(&tip.transform(), false);
    auto* ps = object.AddComponent<np::ParticleSystem>();
    ps->main().looping = true;
    ps->main().playOnAwake = true;
    ps->main().startLifetime = {0.25f, 0.5f};
    ps->main().startSpeed = {0.2f, 0.6f};
    ps->main().startSize = {0.03f, 0.06f};
    ps->main().simulationSpace = np::ParticleSimulationSpace::World;
    ps->main().maxParticles = 60;
    ps->main().SetGravityModifier(0.3f);
    ps->emission().rateOverTime = 40.0f;
    ps->emission().enabled = false;
    ps->shape().type = np::ParticleShapeType::Sphere;
    ps->shape().radius = 0.06f;
    return *ps;
}


// The parts every brush has, around the brush component `polish` (the polish or a kind of it).
// The paint goes on at `paintPoint`, the tip itself when none. False (logged) without a tip.
bool EquipBrushParts(np::GameObject& root, NailPolish& polish, float radius, float hardness, bool paintAtContact) {
    np::Transform* tipTransform = root.transform().Find("PaintTip");
    np::Transform* brushTransform = root.transform().Find("Brush");
    if (!tipTransform || !brushTransform) {
        np::Log::Error(root.name() + ": the model lacks its \"PaintTip\" or \"Brush\"; the brush cannot paint");
        return false;
    }
    np::GameObject& tip = tipTransform->gameObject();
    np::GameObject* painter = &tip;
    if (paintAtContact) {
        painter = &root.engine().CreateObject("PaintContact", &root.scene());
        painter->transform().SetParent(&root.transform(), false);
    }

    auto* hitSystem = &AddPaintTip(*painter, kAlphaBlendMode, radius, hardness, Enums::Layers::PaintableNailLayer);
    np::PaintSphere* paint = hitSystem->sphere.get();
    hitSystem->SetEnabled(false);  // paints only while the brush is on a nail

    auto* tilt = root.AddComponent<NailPolishSwipeBasedRotation>();
    if (!paintAtContact) {
        // The bottle's brush turns to face the screen; that rotation owns its resting heading.
        tilt->shouldStopDefaultRotation = true;
        auto* aim = root.AddComponent<NailPolishScreenBasedRotation>();
        aim->UseSlowInSlowOutRotation = true;
    }
    // The nail-art brush keeps its own lean and points its tip straight down when it rests: it
    // works higher with every stencil, and a turned tip would touch the stack away from where
    // the player sees it.
    auto* animator = root.AddComponent<np::Animator>(NailPolishStickController());

    polish.PaintTip = &tip;
    polish.PaintableMeshesLayerMask = np::LayerMask::Of(Enums::Layers::PaintableNailLayer);
    polish.SkinMeshRenderer = brushTransform->gameObject().GetComponent<np::MeshRenderer>();
    polish.PaintSetting = paint;
    polish.PaintingHitSystem = hitSystem;
    polish.NailPolishRotationController = tilt;
    if (np::Transform* drops = root.transform().Find("ParticleEjectionPointForDropLets"))
        polish.ParticleEjectionPointForDropLets = &drops->gameObject();
    polish.PaintBrushRubbingParticleEffect = &AddRubbingParticles(tip);
    polish.nailPolishDownSoundEffect = "Polish.BrushDown";
    polish.nailPolishUpSoundEffect = "Polish.BrushUp";
    polish.nailPolishDragSoundEffect = "Polish.BrushDrag";
    polish.NailPolishStickAnimator = animator;
    return true;
}
}  // namespace

void EquipNailPolish(np::GameObject& root) {
    auto* polish = root.AddComponent<NailPolish>();
    if (!EquipBrushParts(root, *polish, kPaintRadius, kPaintHardness, false)) return;
    PlaceOverTheHands(root, ToolWorkingHeights::kPolishTipHeight);
}

void EquipNailArtBrush(np::GameObject& root) {
    auto* brush = root.AddComponent<NailArtBrush>();
    if (!EquipBrushParts(root, *brush, kArtPaintRadius, kArtPaintHardness, true)) return;
    brush->PaintContact = brush->PaintingHitSystem ? &brush->PaintingHitSystem->gameObject() : nullptr;
    PlaceOverTheHands(root, ToolWorkingHeights::kPolishTipHeight);
}

}  // namespace GameLoop
