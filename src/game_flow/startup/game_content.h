#pragma once

#include <memory>
#include <string>

#include "game_core/content/content_database.h"
#include "game_flow/progress/game_setting_data.h"
#include "platform/animation/animation_library.h"
#include "platform/render/procedural/model_recipe.h"
#include "platform/render/texture.h"

namespace np {
class Engine;
}
namespace NailArt {
class ColorStoreData;
struct NailArtState;
}  // namespace NailArt

namespace GameLoop {

// Everything authored that lives for the whole run: the content records, the one progress
// record, the textures, the model recipes (every procedural object) and the two catalogues.
struct GameContent {
    ContentDatabase database;
    np::ModelLibrary models;
    GameGlobalSetting progress;
    np::TextureLibrary textures;
    np::AnimationLibrary animations;
    std::shared_ptr<NailArt::ColorStoreData> colors;
    std::shared_ptr<NailArt::NailArtState> shapes;
};

// Loads the model recipes (content/models, content/scenes), registers every template with the
// engine, then loads and validates the content folder.
// On failure returns false with one line naming the file and JSON path; the preference store
// is not touched.
bool LoadGameContent(np::Engine& engine, const std::string& contentDir, GameContent& out, std::string* error);

// Registers the scene "Gameplay": the parlour, its managers and the level controller.
void RegisterGameplayScene(np::Engine& engine, GameContent& content);

}  // namespace GameLoop
