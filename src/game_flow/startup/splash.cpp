/*
 * Builds the start-up object that carries the version reset, hands it the progress, the reset
 * screen and the item keys, and then activates it so that the reset runs.
 */
#include "game_flow/startup/splash.h"

#include "game_flow/startup/game_content.h"
#include "game_flow/startup/reset_game.h"
#include "nail_model/color_store_data.h"
#include "nail_model/nail_art_state.h"
#include "platform/engine.h"
#include "platform/scene/game_object.h"
#include "ui/game_reset_screen.h"

namespace GameLoop {

ResetGame& RunSplash(np::Engine& engine, GameContent& content) {
    np::GameObject& holder = engine.CreateObject("ResetGame");
    // Filled in while inactive, so that the reset runs when it wakes, with everything set.
    holder.SetActive(false);
    auto* reset = holder.AddComponent<ResetGame>();
    reset->globalSetting = &content.progress;
    reset->gameResetUi = &UI::BuildGameResetScreen(engine);
    if (content.colors) {
        for (const auto& color : content.colors->nailColorOptions) {
            // These keys must be listed before activation: the layout check refuses a key it does
            // not know, and an unstamped store holding one would be wiped.
            if (color) reset->itemRecordKeys.push_back(color->Key());
        }
    }
    if (content.shapes) {
        for (const auto& shape : content.shapes->NailArt) {
            if (shape) reset->itemRecordKeys.push_back(shape->Identifier);
        }
    }
    holder.SetActive(true);
    return *reset;
}

}  // namespace GameLoop
