/*
 * Carries a stencil through its life on the nails: fly in, settle, mask the paint, peel, fly away.
 * StartMovingTowardsNail ends in Settle, which attaches the stencil to the nearest spawn point and
 * then hands the nails' paint texture and the wanted colour to the open area's mask.
 * PeelOffAndGoAway can interrupt this at any point; its peeling_ flag is shared with Settle, so a
 * stencil told to leave no longer settles. Delayed steps hold a reference to the component or its
 * object and check it before use.
 */
#include "nail_model/stencil_movement_system.h"

#include <limits>

#include "game_core/hubs/game_hub.h"
#include "game_core/vocabulary/tags_and_layers.h"
#include "nail_model/color_data_manager.h"
#include "nail_model/nail_set.h"
#include "nail_model/nail_spawn_point.h"
#include "nail_model/stencil_paint_mask.h"
#include "platform/animation/animator.h"
#include "platform/engine.h"
#include "platform/log/log.h"
#include "platform/paint/paint_receiver.h"
#include "platform/physics/mesh_collider.h"
#include "platform/render/mesh_filter.h"
#include "platform/scene/game_object.h"
#include "platform/tween/tweener.h"

namespace NailArt {

namespace {
// The spawn point nearest `at`: the seated customer's hands (a leaving customer may still be
// walking away with hers).
Prefabs::NailSet::NailSpawnPoint* NearestSpawnPoint(np::Engine& engine, glm::vec3 at) {
    // Stays null when the scene has no spawn point; of two at the same distance, the first one
    // found is kept.
    Prefabs::NailSet::NailSpawnPoint* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (auto* point : engine.FindObjectsOfType<Prefabs::NailSet::NailSpawnPoint>()) {
        const float d = glm::distance(point->transform().position(), at);
        if (d < bestDistance) {
            bestDistance = d;
            best = point;
        }
    }
    return best;
}

// The paint texture of the nails' paintable base under the spawn point.
std::shared_ptr<np::PaintTexture> NailPaintUnder(const np::GameObject& anchor) {
    auto* nailSet = anchor.GetComponentInChildren<Prefabs::NailSet::NailSet>();
    if (!nailSet) return nullptr;
    // The first paintable-base entry that has a receiver decides the result; entries whose object
    // is gone or has no receiver are passed over.
    for (const auto& entry : nailSet->nailSetList) {
        if (entry.NailLayer != Enums::NailLayer::PaintableBase) continue;
        const np::GameObject* layer = entry.NailLayerGameObjectReference.get();
        if (!layer) continue;
        if (auto* receiver = layer->GetComponentInChildren<np::PaintReceiver>(true)) return receiver->paintTexture();
    }
    return nullptr;
}
}  // namespace

StencilMovementSystem::StencilMovementSystem() {
    // Settle schedules the haptic by this very string, so the two must be changed together.
    RegisterOperation("VibrateOnStencilApplied", [this] { VibrateOnStencilApplied(); });
    RegisterOperation("ApplyOnNail", [this] { ApplyOnNail(); });
    RegisterOperation("RemoveFromNail", [this] { RemoveFromNail(); });
}

void StencilMovementSystem::StartMovingTowardsNail(glm::vec3 target) {
    np::Tweener& tweens = np::Tweener::Of(engine());
    np::Ref<StencilMovementSystem> self(this);
    // The flight takes a second, in which the stencil may be destroyed, so the callback tests its
    // reference before settling.
    tweens.Move(transform(), target, kFlightSeconds).OnComplete([self] {
        if (self) self->Settle();
    });
}

void StencilMovementSystem::Settle() {
    if (peeling_) return;  // confirmed before it arrived: it goes straight back
    settled_ = true;
    if (auto* anchor = NearestSpawnPoint(engine(), transform().position())) {
        transform().SetParent(&anchor->transform(), true);
        if (np::GameObject* open = negativeStencil.get()) open->transform().SetParent(&anchor->transform(), true);
    } else {
        np::Log::Error("stencil \"" + gameObject().name() + "\": no NailSpawnPoint in the scene; it stays where it landed");
    }
    ApplyOnNail();
    // Has to follow the parenting above, because MaskTheNails finds the nails' paint through the
    // stencil's parent.
    MaskTheNails();
    Invoke("VibrateOnStencilApplied", kVibrateDelay);
}

void StencilMovementSystem::MaskTheNails() {
    if (np::GameObject* sheet = positiveSheet.get()) {
        // The brush's tip finds the sticker it paints over (it lies on the nails, and the stack
        // of stencils grows).
        sheet->SetLayer(Enums::Layers::PaintableNailLayer);
        // A sheet that already has a collider keeps it, and one without a mesh gets none.
        if (!sheet->GetComponent<np::MeshCollider>()) {
            if (auto* filter = sheet->GetComponent<np::MeshFilter>(); filter && filter->sharedMesh())
                sheet->AddComponent<np::MeshCollider>(filter->sharedMesh());
        }
    }
    np::GameObject* open = negativeStencil.get();
    auto* mask = open ? open->GetComponent<StencilPaintMask>() : nullptr;
    if (!mask) {
        np::Log::Error("stencil \"" + gameObject().name() + "\": no open area with a paint mask; it masks nothing");
        return;
    }
    const np::Transform* anchor = transform().parent();
    std::shared_ptr<np::PaintTexture> paint = anchor ? NailPaintUnder(anchor->gameObject()) : nullptr;
    // White stands in when there is no colour store or it has no entry for colorId.
    np::Color target = np::Color::White();
    if (auto* colours = ColorDataManager::InstanceIfAny(); colours && colours->colorStoreData) {
        if (const NailColorsData* entry = colours->colorStoreData->GetSpecificColor(colorId)) target = entry->nailPolishColor;
    }
    // The paint may be null here, with no parent or no paintable base under it; Apply then logs
    // the reason and masks nothing.
    mask->Apply(paint, target);
}

void StencilMovementSystem::ApplyOnNail() {
    if (np::Animator* animator = stencilAnimator.get()) animator->SetBool("apply", true);
}

void StencilMovementSystem::RemoveFromNail() {
    if (np::Animator* animator = stencilAnimator.get()) animator->SetBool("remove", true);
}

void StencilMovementSystem::VibrateOnStencilApplied() {
    if (auto* game = GameLoop::GameHub::InstanceIfAny()) game->PlayMenuClickHaptic();
}

void StencilMovementSystem::PeelOffAndGoAway(glm::vec3 target) {
    // A second call is ignored, so the stencil is scheduled to fly away, and destroyed, only once.
    if (peeling_) return;
    peeling_ = true;
    np::Tweener& tweens = np::Tweener::Of(engine());
    // Without this the arrival flight would go on moving the stencil while the peel animation
    // plays.
    tweens.CancelAll(gameObject());  // still flying in: it turns round after the peel
    if (np::GameObject* sheet = positiveSheet.get()) sheet->SetLayer(Enums::Layers::PickableLayer);
    RemoveFromNail();
    // From this moment the open area keeps its paint and takes no more.
    if (np::GameObject* open = negativeStencil.get()) {
        if (auto* mask = open->GetComponent<StencilPaintMask>()) mask->Release();
    }
    np::Ref<StencilMovementSystem> self(this);
    // The wait leaves the "remove" animation its time before the object moves: 2 seconds of peel
    // and 1 of flight put the destruction about 3 seconds after the call.
    engine().scheduler().Call(
        kPeelSeconds,
        [self, target] {
            if (!self) return;
            np::Tweener& t = np::Tweener::Of(self->engine());
            // The last step destroys the whole game object, so the reference is to that object and
            // not to this component.
            np::Ref<np::GameObject> model(&self->gameObject());
            t.Move(self->transform(), target, kFlyAwaySeconds).SetEase(np::Ease::InCubic).OnComplete([model] {
                if (model) model->engine().Destroy(model.get());
            });
        },
        this, "FlyAway");
}

}  // namespace NailArt
