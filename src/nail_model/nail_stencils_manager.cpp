/*
 * Steps a customer through the stencils of her design, driven by the level controller's events.
 * The start of the game sets the base coat's colour as the one wanted; the confirmed base coat
 * creates stencil 0, whose own position becomes the target for the stack. Each completed stencil
 * is then sent away while a delayed call brings its follower. The index, the target position and
 * the current stencil carry over from one event to the next, so BringFirstStencil has to run
 * before BringNextStencil.
 */
#include "nail_model/nail_stencils_manager.h"

#include <string>

#include "game_core/hubs/game_hub.h"
#include "game_core/records/customer_data.h"
#include "game_core/records/stencil_design_data_per_level.h"
#include "nail_model/stencil_movement_system.h"
#include "platform/engine.h"
#include "platform/log/log.h"
#include "platform/scene/game_object.h"

namespace NailArt {

// Runs from both OnEnable and Start: whichever first finds a level controller subscribes, and the
// flag keeps the other from adding the handlers twice.
void NailStencilsManager::Subscribe() {
    auto* game = GameLoop::GameHub::InstanceIfAny();
    if (!game || subscribed_) return;
    game->OnBasePaintCompleted.Add(this, &NailStencilsManager::BringFirstStencil);
    game->OnStencilCompleted.Add(this, &NailStencilsManager::MoveOutSideScreenAfterPeelingOff);
    game->OnGameStarted.Add(this, &NailStencilsManager::WantTheBaseCoat);
    subscribed_ = true;
}

void NailStencilsManager::OnDisable() {
    if (!subscribed_) return;
    // Cleared even when the level controller is already gone, so that enabling the manager again
    // can subscribe to a new one.
    subscribed_ = false;
    if (auto* game = GameLoop::GameHub::InstanceIfAny()) {
        game->OnBasePaintCompleted.Remove(this, &NailStencilsManager::BringFirstStencil);
        game->OnStencilCompleted.Remove(this, &NailStencilsManager::MoveOutSideScreenAfterPeelingOff);
        game->OnGameStarted.Remove(this, &NailStencilsManager::WantTheBaseCoat);
    }
}

// Null when there is no level controller, no customer or no design; GetTotalStencils turns all
// three into 0.
const GameLoop::StencilDesignDataPerLevel* NailStencilsManager::Design() const {
    const auto* game = GameLoop::GameHub::InstanceIfAny();
    return game && game->customerData ? game->customerData->stencilDesign : nullptr;
}

int NailStencilsManager::GetTotalStencils() const {
    const auto* design = Design();
    return design ? static_cast<int>(design->stencilsCompleteDesign.size()) : 0;
}

glm::vec3 NailStencilsManager::SpawnPosition() const {
    return spawnPoint ? spawnPoint->transform().position() : transform().position();
}

StencilMovementSystem* NailStencilsManager::CreateStencil(int index) {
    const auto* design = Design();
    if (!design) {
        np::Log::Error("the base coat was confirmed for a customer without a stencil design; no stencil comes");
        return nullptr;
    }
    // The index is not checked here: callers compare it with GetTotalStencils first, or pass 0
    // when there is no design and the return above is taken.
    const GameLoop::Stencil& layer = design->stencilsCompleteDesign[static_cast<std::size_t>(index)];
    if (!layer.stencilParent) {
        np::Log::Error("stencil " + std::to_string(index + 1) + " of design \"" + design->assetName +
                       "\" names no model; it is skipped");
        return nullptr;
    }
    np::GameObject* model = engine().Instantiate(*layer.stencilParent, SpawnPosition());
    auto* movement = model ? model->GetComponent<StencilMovementSystem>() : nullptr;
    if (!movement) {
        np::Log::Error("stencil " + std::to_string(index + 1) + " of design \"" + design->assetName +
                       "\": its model has no StencilMovementSystem; it is skipped");
        if (model) engine().Destroy(model);
        return nullptr;
    }
    // Set only once the model is known to be usable, so a failed creation leaves the previous
    // stencil and its colour in place.
    currentStencil = model;
    currentStencilTargetColor = layer.colorId;
    movement->colorId = layer.colorId;
    return movement;
}

void NailStencilsManager::WantTheBaseCoat(GameLoop::CustomerData* customer) {
    // A customer without a design leaves the wanted colour as it was.
    if (customer && customer->stencilDesign) currentStencilTargetColor = customer->stencilDesign->baseColorId;
}

void NailStencilsManager::FlyIn(StencilMovementSystem& stencil) { stencil.StartMovingTowardsNail(stencilTargetPosition); }

void NailStencilsManager::BringFirstStencil() {
    currentStencilIndexNo = 0;
    if (GetTotalStencils() <= 0) {
        if (Design()) np::Log::Error("the stencil design has no stencils; no stencil comes");
        else CreateStencil(0);  // says what is missing
        return;
    }
    StencilMovementSystem* stencil = CreateStencil(0);
    if (!stencil) return;
    // The first stencil brings its own resting place; later ones ignore theirs and are stacked
    // from this one.
    stencilTargetPosition = stencil->firstStencilPosition;
    FlyIn(*stencil);
}

void NailStencilsManager::BringNextStencil() {
    ++currentStencilIndexNo;
    // After the last stencil the index stops at the total: with three stencils it goes 0, 1, 2,
    // then 3, and nothing more is created.
    if (currentStencilIndexNo >= GetTotalStencils()) return;
    StencilMovementSystem* stencil = CreateStencil(currentStencilIndexNo);
    // Each stencil lies on the paint of the ones before.
    stencilTargetPosition += glm::vec3(0.0f, kStackStep, 0.0f);
    // The target has risen even if this stencil could not be made. The third stencil therefore
    // aims 0.2 above the first, whether or not the second appeared.
    if (stencil) FlyIn(*stencil);
}

void NailStencilsManager::MoveOutSideScreenAfterPeelingOff(int /*stencilNumber*/) {
    // The reference is tested when the call runs, since the manager may be destroyed during the
    // delay.
    np::Ref<NailStencilsManager> self(this);
    engine().scheduler().Call(
        kNextStencilDelay,
        [self] {
            if (self) self->BringNextStencil();
        },
        this, "BringNextStencil");
    // Taken now rather than in the delayed call, because BringNextStencil replaces currentStencil
    // with the new model.
    np::GameObject* model = currentStencil.get();
    auto* movement = model ? model->GetComponent<StencilMovementSystem>() : nullptr;
    if (movement) movement->PeelOffAndGoAway(SpawnPosition());
}

}  // namespace NailArt
