/*
 * Drives a brush that paints nails under the finger. Each frame PolishStep updates the touch and
 * the movement, then sweeps from the tip for a nail; a hit while held, with ReadyToPaint agreeing,
 * switches on paint, particles, tilt and animation through SetPainting, and otherwise they go off.
 * Colour comes in through ChangeNailColor or, in Start, from an earlier choice, and
 * InitializeNailColor spreads it over material, particles and paint. The touch also raises the
 * hold and release events, paired by holdAnnounced_. The operations registered in Awake cover
 * sounds, droplets and the full fill, using state the frame step leaves behind.
 */
#include "tools/nail_polish.h"

#include "customers/facial_expressions_handler.h"
#include "game_core/hubs/game_hub.h"
#include "game_core/vocabulary/ab_testing_manager.h"
#include "interaction/interactable_entity.h"
#include "interaction/single_particle_spawning_system.h"
#include "nail_model/color_data_manager.h"
#include "nail_model/nail_colors_data.h"
#include "platform/animation/animator.h"
#include "platform/engine.h"
#include "platform/input/pointer_input.h"
#include "platform/log/log.h"
#include "platform/paint/paint_between_two_points.h"
#include "platform/paint/paint_fill.h"
#include "platform/paint/paint_receiver.h"
#include "platform/paint/paint_sphere.h"
#include "platform/particles/particle_system.h"
#include "platform/physics/physics_world.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/ui/ui_system.h"
#include "services/sound_manager.h"
#include "tools/nail_polish_swipe_based_rotation.h"
#include "tools/paint_texture_handle.h"
#include "tools/tool_blend.h"
#include "game_core/hubs/ui_manager.h"

namespace {
using Enums::AbTestingManager;
using Enums::NailPolishColorSelection;

constexpr int kBristlesA = 0;  // bent one way: moving towards the player
constexpr int kBristlesB = 1;  // bent the other way
constexpr float kBent = 100.0f;
constexpr float kDownwardsThreshold = 0.01f;
constexpr glm::vec3 kWorldForward{0.0f, 0.0f, 1.0f};

// With the colour panel always on screen the camera stays where it is.
bool AsksForCameraFocus() { return AbTestingManager::ab_color_panel_always_visible != NailPolishColorSelection::Always; }
}  // namespace

void NailPolish::Awake() {
    RegisterOperation("PlaySFXAccordingly", [this] { PlaySFXAccordingly(); });
    RegisterOperation("PlayBrushDragSfx", [this] { PlayBrushDragSfx(); });
    RegisterOperation("StopBrushSfx", [this] { StopBrushSfx(); });
    RegisterOperation("SpawnNailPolishDroplets", [this] { SpawnNailPolishDroplets(); });
    // PaintingObject is read when the operation runs, not when it is registered, so the fill goes
    // to the nail painted last. Before any painting it is null and the fill returns at once.
    RegisterOperation("FillPaintComplete", [this] { FillPaintComplete(PaintingObject.get()); });
    RegisterOperation("NextActivityInvoked", [this] { NextActivityInvoked(); });
}

void NailPolish::Start() {
    swipeTime = 0.0f;
    swipeWait = 0.0f;
    // Seeds the position so that the first step measures its movement from here and not from the
    // origin.
    thisFramePosition = transform().position();
    NailPolishRotationController = gameObject().GetComponent<NailPolishSwipeBasedRotation>();
    if (auto* gm = GameLoop::GameHub::InstanceIfAny()) {
        gm->OnPaintColorChanged.Add(this, &NailPolish::ChangeNailColor);
        subscribed_ = true;
    }
    if (auto* faces = Customer::FacialExpressionsHandler::InstanceIfAny())
        faces->SetActivityIdentifier(ToolIdentifier());
    // When the panel is shown only once, the colour was picked before the bottle came.
    if (AbTestingManager::ab_color_panel_always_visible == NailPolishColorSelection::Once) {
        auto* colours = NailArt::ColorDataManager::InstanceIfAny();
        if (colours && colours->currentlySelectedBaseColor) {
            const NailArt::NailColorsData& chosen = *colours->currentlySelectedBaseColor;
            const np::Texture* paint =
                colours->colorRefData ? colours->colorRefData->GetNailPaintFromId(chosen.colorId).get() : nullptr;
            // Without a colour table the paint is null, yet the tint is still applied. The id is
            // set apart because InitializeNailColor does not take it.
            InitializeNailColor(paint, chosen.nailPolishColor);
            paintingColorId = chosen.colorId;
        }
    }
}

void NailPolish::OnDisable() {
    // Every hold ends with a release, even when the bottle is sent away while held.
    if (holdAnnounced_) ReleaseHold();
    if (!subscribed_) return;
    subscribed_ = false;
    if (auto* gm = GameLoop::GameHub::InstanceIfAny()) gm->OnPaintColorChanged.Remove(this, &NailPolish::ChangeNailColor);
}

void NailPolish::Update() { PolishStep(static_cast<float>(engine().time().deltaTime)); }

// --- Colour ---------------------------------------------------------------------------------

void NailPolish::InitializeNailColor(const np::Texture* paintTexture, np::Color color) {
    PaintToolColor::InitializeNailColor(paintTexture, color);
    LogNewPaint(paintTexture);
    nailPolishColor = paintTexture;
    if (np::MeshRenderer* brush = SkinMeshRenderer.get()) {
        const auto& materials = brush->sharedMaterials();
        // The index comes from a virtual hook, 2 here and 0 for the nail-art brush. A mesh with
        // too few materials, or with an empty slot there, is left uncoloured instead of being read
        // past its end.
        const auto index = static_cast<std::size_t>(ColorMaterialIndex());
        if (materials.size() > index && materials[index]) materials[index]->color = color;
    }
    _paintSphereToPaint = PaintSetting ? PaintSetting->gameObject().GetComponent<np::PaintSphere>() : nullptr;
    if (np::ParticleSystem* rubbing = PaintBrushRubbingParticleEffect.get()) rubbing->SetStartColor(color);
    if (np::PaintSphere* sphere = _paintSphereToPaint.get()) sphere->SetBlendTexture(SharedPaintTexture(paintTexture));
}

void NailPolish::LogNewPaint(const np::Texture* paintTexture) const {
    np::Log::Debug(std::string("nailPaint = ") + (paintTexture ? paintTexture->name() : std::string("none")));
}

float NailPolish::DownwardsThreshold() const { return kDownwardsThreshold; }

bool NailPolish::PaintsTheWantedColour() const {
    auto* gm = GameLoop::GameHub::InstanceIfAny();
    return gm && gm->CheckIfUsingSameNailPolishColor();
}

void NailPolish::ChangeNailColor(const np::Texture* paintTexture, np::Color color, Enums::ColorID id) {
    // A new colour earns an immediate reaction on its first stroke.
    swipeTime = 0.0f;
    swipeWait = 0.0f;
    InitializeNailColor(paintTexture, color);
    paintingColorId = id;
}

void NailPolish::NextActivityInvoked() {
    if (auto* gm = GameLoop::GameHub::InstanceIfAny(); gm && !gm->OnActivityFinish.empty()) gm->OnActivityFinish.Raise();
}

// --- Per frame ------------------------------------------------------------------------------

bool NailPolish::IsPointerOverUIObject() const {
    const np::UiSystem* ui = np::UiSystem::Find(engine());
    if (!ui) return false;
    if (ui->IsPointerOverUi(-1) || ui->IsPointerOverUi(0)) return true;
    const np::PointerInput* pointer = np::PointerInput::Of(engine());
    if (pointer && pointer->touchCount() > 0 && pointer->firstTouchPhase() == np::PointerInput::TouchPhase::Began)
        return ui->IsPointerOverUi(0);
    return false;
}

bool NailPolish::IsHeld() const { return touch_.held(); }

void NailPolish::PolishStep(float deltaTime) {
    // A stroke that starts on a colour button is the button's, not the brush's.
    if (IsPointerOverUIObject()) return;
    // The brush paints only under its own touch (see ToolTouch): not while it flies in, and not
    // for a finger that was down before it arrived or began on a button.
    touch_.Update(gameObject(), np::PointerInput::Of(engine()));
    // The old position must be saved before it is overwritten, as their difference is this frame's
    // movement. Frames that returned above leave both alone, so the next full step spans the whole
    // gap.
    previousFramePosition = thisFramePosition;
    thisFramePosition = transform().position();
    if (!SkinMeshRenderer) return;
    ActivateBristlesBlendShapeWhenOverPaintableObject(deltaTime);
    ActivateEventsAccordingly();
}

void NailPolish::ActivateBristlesBlendShapeWhenOverPaintableObject(float deltaTime) {
    const glm::vec3 n = ToolBlend::DirectionOrZero(thisFramePosition - previousFramePosition);
    // The forward part of the movement decides the bend: n.z = 0.5 is not below 0.01 and bends
    // shape B, while n.z = -0.5 bends shape A. A purely sideways stroke or a zero direction gives
    // 0, which also counts as downwards.
    lastMovementWasDownWards = glm::dot(kWorldForward, n) < DownwardsThreshold();

    np::RaycastHit hit;
    bool overNail = false;
    np::PhysicsWorld* world = np::PhysicsWorld::Find(engine());
    if (world && PaintTip) {
        // The sweep starts a little behind the tip: the bristles ride just over the highest
        // crowns and dip onto them, and a sweep that begins inside a nail cannot see it.
        const np::Transform& tip = PaintTip->transform();
        // Starting 0.3 behind the tip and travelling 10.3 keeps the reach at 10 beyond the tip, so
        // the lead-in does not shorten the sweep.
        overNail = world->SphereCast(tip.position() - tip.forward() * kTipSweepLeadIn, kTipSweepRadius, tip.forward(),
                                     hit, kTipSweepLeadIn + kTipSweepLength, PaintableMeshesLayerMask);
    }
    const bool onNail = overNail && IsHeld();
    // Loading on the nail paints nothing yet and leaves the bristles as they are.
    const bool painting = onNail && ReadyToPaint(deltaTime);
    if (onNail && !painting) {
        SetPainting(false);
        return;
    }
    if (painting) {
        TouchedAt(hit);
        DetermineWhichBlendShapeToApplyPerFrame(deltaTime);
    }
    SetPainting(painting);
    if (!painting) {
        BlendBristle(kBristlesA, 0.0f, BlendSpeed * deltaTime);
        BlendBristle(kBristlesB, 0.0f, BlendSpeed * deltaTime);
        return;
    }
    // A hit on something that is not paintable keeps the previous object, so a later fill still
    // has its nail.
    if (np::GameObject* touched = hit.gameObject(); touched && np::PaintReceiver::IsPaintable(*touched))
        PaintingObject = touched;
    nailPolishDropAlreadyGeneratedOnThisStroke = false;
    swipeTime += deltaTime;
    // swipeTime grows only in painting frames, so the 5 s between reactions are seconds of
    // painting, not of play. Both values start at 0, so the first painting frame reacts at once: 0
    // <= 0.016. From then on the wait is 5, and at 60 frames a second the next reaction comes
    // about 300 painting frames later.
    if (swipeWait <= swipeTime) {
        if (auto* gm = GameLoop::GameHub::InstanceIfAny()) {
            const bool rightColour = PaintsTheWantedColour();
            gm->PlayFaceExpression.Raise(rightColour, ToolIdentifier());
            if (rightColour) gm->PlayPositiveReinforcementOnlySound();
        }
        swipeTime = 0.0f;
        swipeWait = kReactionInterval;
    }
}

void NailPolish::DetermineWhichBlendShapeToApplyPerFrame(float deltaTime) {
    // At 60 frames a second the factor is 20 / 60 = 0.33, and each frame covers that share of the
    // way still left: 0, 33, 56, 70 and on towards 100. The shapes get opposite targets, so a turn
    // of the stroke relaxes one while it bends the other.
    const float factor = BlendSpeed * deltaTime;
    BlendBristle(kBristlesA, lastMovementWasDownWards ? kBent : 0.0f, factor);
    BlendBristle(kBristlesB, lastMovementWasDownWards ? 0.0f : kBent, factor);
}

// Puts everything that shows painting into the same state together; parts that are not set are
// skipped. The animator flag is also what PlaySFXAccordingly reads to choose between the down and
// up sounds.
void NailPolish::SetPainting(bool painting) {
    if (np::PaintBetweenTwoPoints* hit = PaintingHitSystem.get()) hit->SetEnabled(painting);
    if (np::ParticleSystem* rubbing = PaintBrushRubbingParticleEffect.get()) rubbing->SetEmissionEnabled(painting);
    if (NailPolishSwipeBasedRotation* tilt = NailPolishRotationController.get()) tilt->IsAllowedToRotateWithMovement = painting;
    if (np::Animator* animator = NailPolishStickAnimator.get()) animator->SetBool(kPaintingState, painting);
    if (!painting) nailPolishDropAlreadyGeneratedOnThisStroke = true;
}

void NailPolish::BlendBristle(int shape, float target, float factor) {
    if (np::MeshRenderer* brush = SkinMeshRenderer.get())
        brush->SetBlendShapeWeight(shape, ToolBlend::Lerp(brush->GetBlendShapeWeight(shape), target, factor));
}

void NailPolish::ActivateEventsAccordingly() {
    const np::PointerInput* pointer = np::PointerInput::Of(engine());
    auto* ui = UI::UiManager::InstanceIfAny();
    if (!pointer || !ui) return;
    // Only the tool's own touch counts: one that began while it was in the hand.
    if (touch_.pressedNow()) {
        holdAnnounced_ = true;
        ui->OnNailPolishHold.Raise();
        if (AsksForCameraFocus()) ui->OnCameraFocus.Raise(true);
    } else if (touch_.releasedNow()) {
        // The release is announced only after an announced hold, but Released runs either way, so
        // a subclass can clear its stroke state.
        if (holdAnnounced_) ReleaseHold();
        Released();
    }
}

void NailPolish::ReleaseHold() {
    // Cleared even when the hub is gone, so one hold is not released twice, by the lifted finger
    // and again by OnDisable.
    holdAnnounced_ = false;
    auto* ui = UI::UiManager::InstanceIfAny();
    if (!ui) return;
    ui->OnNailPolishLeft.Raise();
    if (AsksForCameraFocus()) ui->OnCameraFocus.Raise(false);
}

// --- Authored bindings ----------------------------------------------------------------------

void NailPolish::PlaySFXAccordingly() {
    const np::Animator* animator = NailPolishStickAnimator.get();
    _isNailPolishDown = animator && animator->GetBool(kPaintingState);
    // _hasUpSoundPlayed stays true from the down sound until the up sound, so repeated calls play
    // each sound once per dip: the first call while down sets it, further ones are silent, and the
    // first after lifting clears it.
    if (_isNailPolishDown && !_hasUpSoundPlayed) {
        _hasUpSoundPlayed = true;
        Sounds::SoundManager::Play(nailPolishDownSoundEffect);
    } else if (!_isNailPolishDown && _hasUpSoundPlayed) {
        _hasUpSoundPlayed = false;
        Sounds::SoundManager::Play(nailPolishUpSoundEffect);
    }
}

void NailPolish::PlayBrushDragSfx() {
    // Asks first what the loop player holds, so repeated calls during a stroke do not set and
    // start the loop again.
    if (Sounds::SoundManager::GetCurrentLoopClipPlaying() != nailPolishDragSoundEffect)
        Sounds::SoundManager::PlayLoop(nailPolishDragSoundEffect);
}

void NailPolish::StopBrushSfx() {
    // The loop player is shared, so it is stopped only while it holds the brush's own clip.
    if (Sounds::SoundManager::GetCurrentLoopClipPlaying() == nailPolishDragSoundEffect) Sounds::SoundManager::StopLoopAudio();
}

void NailPolish::SpawnNailPolishDroplets() {
    auto* spawner = Interaction::SingleParticleSpawningSystem::InstanceIfAny();
    const np::GameObject* point = ParticleEjectionPointForDropLets.get();
    if (!spawner || !point) return;
    spawner->SpawnParticle(spawner->NailPolishDrops.get(), point->transform().position(), point->transform().forward(), 1);
}

void NailPolish::FillPaintComplete(np::GameObject* object) {
    if (!object) return;
    np::PaintReceiver* model = object->GetComponentInParent<np::PaintReceiver>();
    const np::PaintSphere* setting = PaintSetting.get();
    if (!model || !setting) return;
    const int mode = setting->blendModeIndex();
    if (mode != 0 && mode != 7 && mode != 9) return;  // the other modes have no meaning as a fill
    np::PaintFill fill;
    fill.blend.mode = np::PaintBlendMode::AlphaBlend;
    fill.blend.channels = np::kPaintChannelsAll;
    fill.blend.texture = setting->blendTexture();
    fill.color = np::Color::White();
    fill.opacity = 1.0f;
    // Copied before the field is reset, so this fill uses the group that was set, while a later
    // one starts from 0.
    const int filledGroup = group;
    group = 0;
    np::FillGroup(model->gameObject(), filledGroup, fill);
}
