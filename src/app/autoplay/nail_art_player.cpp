/*
 * Works out from the game's current activity, stencil and brush which colour a nail-art treatment
 * needs and whether painting must wait. It stores nothing: the scene is searched anew on each
 * call, so the answers follow the game from frame to frame. Active gates the other queries, and
 * ColourToPick combines the wanted colour, the stencil's state and the brush's paint into one
 * button name.
 */
#include "app/autoplay/nail_art_player.h"

#include <optional>

#include "game_core/records/customer_data.h"
#include "game_core/vocabulary/activity_type.h"
#include "game_core/vocabulary/color_id.h"
#include "game_flow/game_manager/game_manager.h"
#include "nail_model/nail_stencils_manager.h"
#include "nail_model/stencil_movement_system.h"
#include "platform/engine.h"
#include "platform/scene/game_object.h"
#include "tools/nail_art_brush.h"

namespace App {

namespace {
GameLoop::GameManager* Level(np::Engine& engine) { return engine.FindObjectOfType<GameLoop::GameManager>(); }

// An empty result compares unequal to every activity, so callers need no separate test for missing
// tool data.
std::optional<Enums::ActivityType> CurrentActivity(const GameLoop::GameManager& gm) {
    const GameLoop::ToolData* tool = gm.CurrentToolData();
    if (!tool) return std::nullopt;
    return tool->currentActivityType;
}

bool InStencils(const GameLoop::GameManager& gm) {
    return CurrentActivity(gm) == Enums::ActivityType::NailArt_StencilSelection;
}

// Null when the manager, its current stencil or the movement component is missing;
// WaitingForStencil takes each of these as a stencil still to come.
const NailArt::StencilMovementSystem* CurrentStencil(np::Engine& engine) {
    const auto* stencils = engine.FindObjectOfType<NailArt::NailStencilsManager>();
    const np::GameObject* model = stencils ? stencils->currentStencil.get() : nullptr;
    return model ? model->GetComponent<NailArt::StencilMovementSystem>() : nullptr;
}
}  // namespace

bool NailArtPlayer::Active() const {
    const GameLoop::GameManager* gm = Level(engine_);
    if (!gm || !gm->customerData || gm->customerData->levelType != Enums::LevelType::NailArt) return false;
    const auto type = CurrentActivity(*gm);
    return type == Enums::ActivityType::NailArtBasePaint || type == Enums::ActivityType::NailArt_StencilSelection;
}

std::string NailArtPlayer::WantedColourButton() const {
    if (!Active()) return {};
    const auto* stencils = engine_.FindObjectOfType<NailArt::NailStencilsManager>();
    const Enums::ColorID wanted = stencils ? stencils->currentStencilTargetColor : Enums::ColorID::None;
    if (wanted == Enums::ColorID::None) return {};
    return "ColorButton." + Enums::EnumName(wanted);
}

std::string NailArtPlayer::ColourToPick() const {
    std::string wanted = WantedColourButton();
    if (wanted.empty() || WaitingForStencil()) return {};
    const NailArtBrush* brush = engine_.FindObjectOfType<NailArtBrush>();
    // Without a brush this test is skipped and the wanted colour is still returned, so it can be
    // chosen before the tool arrives.
    if (brush && "ColorButton." + Enums::EnumName(brush->paintingColorId) == wanted) return {};
    return wanted;
}

bool NailArtPlayer::DoneKeepsTheBrush() const {
    const GameLoop::GameManager* gm = Level(engine_);
    // False during the base coat, so Done there lets the auto player mark the tool as finished.
    return Active() && gm && InStencils(*gm);
}

bool NailArtPlayer::WaitingForStencil() const {
    const GameLoop::GameManager* gm = Level(engine_);
    if (!Active() || !gm || !InStencils(*gm)) return false;
    const NailArt::StencilMovementSystem* stencil = CurrentStencil(engine_);
    // Painting may start only when a stencil exists, has settled and is not peeling.
    return !stencil || !stencil->settled() || stencil->peeling();
}

}  // namespace App
