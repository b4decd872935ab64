/*
 * Runs the cotton pad frame by frame: RemoverStep measures the movement, switches the eraser with
 * the touch, then shapes the pad and its sounds by whether the tip is near a nail. Movement over a
 * nail goes through ApplyDirectionShapes, which swells the matching shapes and starts or stops the
 * rub loop. A completed activity sets a flag that RemoverStep checks before it enables the eraser.
 * The rotation methods stand apart from this step and use the movement vector it last stored.
 */
#include "tools/nail_remover.h"

#include "customers/facial_expressions_handler.h"
#include "game_core/hubs/game_hub.h"
#include "interaction/interactable_entity.h"
#include "platform/engine.h"
#include "platform/haptics/haptics.h"
#include "platform/input/pointer_input.h"
#include "platform/paint/paint_between_two_points.h"
#include "platform/physics/physics_world.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/ui/ui_system.h"
#include "services/sound_manager.h"
#include "tools/tool_blend.h"
#include "game_core/hubs/ui_manager.h"

void NailRemover::Awake() {
    RegisterOperation("StartInstantHaptic", [this] { StartInstantHaptic(); });
    RegisterOperation("RotateToDefault", [this] { RotateToDefault(); });
    RegisterOperation("OrientAccordingToMovement", [this] { OrientAccordingToMovement(); });
}

void NailRemover::OnEnable() {
    if (auto* ui = UI::UiManager::InstanceIfAny()) ui->OnActivityCompleted.Add(this, &NailRemover::DisableNailRemovingHit);
}

void NailRemover::OnDisable() {
    if (auto* ui = UI::UiManager::InstanceIfAny()) ui->OnActivityCompleted.Remove(this, &NailRemover::DisableNailRemovingHit);
}

void NailRemover::Start() {
    swipeTime = 0.0f;
    swipeWait = 0.0f;
    interactableEntity = gameObject().GetComponent<Interaction::InteractableEntity>();
    // Seeds the position history, so the first step does not take the distance from the world
    // origin as a movement.
    thisFramePosition = transform().position();
    if (auto* faces = Customer::FacialExpressionsHandler::InstanceIfAny())
        faces->SetActivityIdentifier(Enums::ActivityIdentifier::NailRemover);
}

void NailRemover::Update() { RemoverStep(static_cast<float>(engine().time().deltaTime)); }

void NailRemover::DisableNailRemovingHit(GameLoop::ToolData* /*finished*/) {
    // The flag has to outlast this call: RemoverStep sets the eraser from the touch each frame and
    // would switch it back on under a held finger.
    erasingSwitchedOff_ = true;
    if (np::PaintBetweenTwoPoints* eraser = hitBetween.get()) eraser->SetEnabled(false);
}

void NailRemover::RemoverStep(float deltaTime) {
    // The old position must be saved before the new one is read, or the movement would come out as
    // zero.
    previousFramePosition = thisFramePosition;
    thisFramePosition = transform().position();
    movementVector = thisFramePosition - previousFramePosition;

    const np::PointerInput* pointer = np::PointerInput::Of(engine());
    touch_.Update(gameObject(), pointer);
    const bool held = touch_.held();
    // The pad wipes only under its own touch: never while it flies in or away, nor for a
    // finger that was already down when it arrived.
    if (np::PaintBetweenTwoPoints* eraser = hitBetween.get()) {
        const bool erase = held && !erasingSwitchedOff_;
        if (eraser->enabled() != erase) eraser->SetEnabled(erase);
    }
    // Only the press and release edges care whether the finger is on the interface.
    if (pointer && !np::UiSystem::IsPointerOverUiOf(engine())) {
        if (touch_.pressedNow()) {
            Sounds::SoundManager::Play(removerHoldSoundEffect);
            if (auto* ui = UI::UiManager::InstanceIfAny()) ui->OnCameraFocus.Raise(true);
        } else if (touch_.releasedNow()) {
            Sounds::SoundManager::Play(removerReleaseSoundEffect);
            if (auto* ui = UI::UiManager::InstanceIfAny()) ui->OnCameraFocus.Raise(false);
        }
    }

    const float factor = deltaTime * BlendSpeed;
    // Runs before the nail test, so the pad also springs back when it is let go away from a nail.
    BlendWeight(kPressed, held ? kHeldPress : 0.0f, factor);

    if (!held || !TouchesNail()) {
        // Zero movement relaxes all four direction shapes and ends the rub loop. Returning here
        // also pauses swipeTime without clearing it, so several short wipes add up to one
        // reaction.
        ApplyDirectionShapes(glm::vec3(0.0f), factor);
        ContiniousHapticRunning = false;
        return;
    }

    // A second blend in the same frame, on top of the held one. With a factor of 0.1 a flat pad
    // goes from 0 to 6, then to 15.4.
    BlendWeight(kPressed, kRubbingPress, factor);
    ApplyDirectionShapes(movementVector, factor);
    swipeTime += deltaTime;
    // swipeWait starts at 0, so the first contact brings a reaction at once; later ones need five
    // seconds of contact each.
    if (swipeWait <= swipeTime) {
        if (auto* gm = GameLoop::GameHub::InstanceIfAny()) {
            gm->PlayFaceExpression.Raise(true, Enums::ActivityIdentifier::NailRemover);
            gm->PlayPositiveReinforcementOnlySound();
        }
        swipeTime = 0.0f;
        swipeWait = kReactionInterval;
    }
}

bool NailRemover::TouchesNail() const {
    np::PhysicsWorld* world = np::PhysicsWorld::Find(engine());
    const np::GameObject* tip = PaintTip.get();
    if (!world || !tip) return false;
    // Counts as touching when a nail collider lies within the radius around the tip, so the tip
    // need not meet the surface itself.
    return world->CheckSphere(tip->transform().position(), kContactRadius, PaintableMeshesLayerMask);
}

float NailRemover::Weight(int shape) const {
    const np::MeshRenderer* pad = CottonPadSkinMeshWithBlendShapes.get();
    return pad ? pad->GetBlendShapeWeight(shape) : 0.0f;
}

void NailRemover::BlendWeight(int shape, float target, float factor) {
    if (np::MeshRenderer* pad = CottonPadSkinMeshWithBlendShapes.get())
        pad->SetBlendShapeWeight(shape, ToolBlend::Lerp(pad->GetBlendShapeWeight(shape), target, factor));
}

void NailRemover::ApplyDirectionShapes(const glm::vec3& movement, float factor) {
    const glm::vec3 n = ToolBlend::DirectionOrZero(movement);
    // Each direction shape swells while the pad moves its way and relaxes otherwise; the
    // height of the movement plays no part.
    const struct {
        int shape;
        bool active;
    } directions[] = {
        {kTowardsPlusZ, n.z > 0.0f},
        {kTowardsMinusZ, n.z < 0.0f},
        {kTowardsPlusX, n.x > 0.0f},
        {kTowardsMinusX, n.x < 0.0f},
    };
    for (const auto& d : directions) {
        // Only the sign of each axis counts, so a diagonal towards +x and -z drives both shapes to
        // the full maximum.
        BlendWeight(d.shape, d.active ? MaximumBlendingToUse : 0.0f, factor);
        if (d.active) StartRubbing();
    }
    if (n == glm::vec3(0.0f)) {
        // Stops the loop only when it is the pad's own, leaving another sound's loop running.
        if (Sounds::SoundManager::GetCurrentLoopClipPlaying() == removerRubSoundEffect) Sounds::SoundManager::StopLoopAudio();
        isRubbing = false;
        ContiniousHapticRunning = false;
    }
}

void NailRemover::StartRubbing() {
    isRubbing = true;
    // Called for each active direction in each frame, so without this test the loop would start
    // over continually.
    if (Sounds::SoundManager::GetCurrentLoopClipPlaying() != removerRubSoundEffect)
        Sounds::SoundManager::PlayLoop(removerRubSoundEffect);
    ContiniousHapticRunning = true;
}

void NailRemover::StartInstantHaptic() { np::Haptics::Instance().Play(HapticTypeToUse); }

void NailRemover::RotateToDefault() {
    const float dt = static_cast<float>(engine().time().deltaTime);
    // Each call covers part of the remaining turn to the identity rotation: speed 3 over 0.02 s
    // gives 6%.
    transform().SetRotation(
        ToolBlend::Slerp(transform().rotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), ReturnToDefaultRotationSpeed * dt));
}

void NailRemover::SmoothRotation(const glm::vec3& direction) {
    const float dt = static_cast<float>(engine().time().deltaTime);
    const glm::quat target = np::LookRotation(direction, glm::vec3(0.0f, 1.0f, 0.0f));
    transform().SetRotation(ToolBlend::Slerp(transform().rotation(), target, RotationSpeed * dt));
}

void NailRemover::OrientAccordingToMovement() {
    // A zero vector gives LookRotation no heading, so a still pad keeps its rotation.
    if (movementVector != glm::vec3(0.0f)) SmoothRotation(movementVector);
}
