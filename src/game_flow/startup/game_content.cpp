/*
 * Fills the run's content in dependency order: model recipes, templates, content records,
 * animations, then the colour and shape catalogues built from those records. The first failure
 * ends the load and leaves whatever was already filled or registered in place.
 */
#include "game_flow/startup/game_content.h"

#include "customers/customer_templates.h"
#include "game_core/content/content_loader.h"
#include "nail_model/color_store_data.h"
#include "nail_model/nail_art_state.h"
#include "nail_model/nail_set_templates.h"
#include "nail_model/nail_textures.h"
#include "nail_model/stencil_templates.h"
#include <filesystem>

#include "platform/engine.h"
#include "tools/tool_templates.h"
#include "upgrades/decoration_templates.h"

namespace GameLoop {

bool LoadGameContent(np::Engine& engine, const std::string& contentDir, GameContent& out, std::string* error) {
    // The recipes come first: the templates are built from them, and the content names templates.
    if (!out.models.Load(contentDir, out.textures, error)) return false;
    np::TemplateLibrary& templates = engine.templates();
    RegisterToolTemplates(templates, out.models);
    RegisterCustomerTemplates(templates, out.models);
    RegisterNailSetTemplates(templates, out.textures, out.models);
    // The animation library has not been loaded yet at this point; LoadFolder fills it further
    // down.
    RegisterStencilTemplates(templates, out.models, out.animations);
    RegisterDecorationTemplates(templates, out.models);

    if (!ContentLoader::Load(contentDir, templates, out.database, error)) return false;
    // Animation errors are thrown, unlike the other loaders' results, and become the same false
    // and message here.
    try {
        out.animations.LoadFolder(std::filesystem::path(contentDir) / "animations", "content/animations");
    } catch (const np::AnimationContentError& e) {
        *error = e.what();
        return false;
    }

    // Registered before the colour catalogue, which is handed this texture library.
    RegisterNailTextures(out.textures, out.database);
    out.colors = NailArt::ColorStoreData::FromContent(out.database.colors, &out.textures);
    out.shapes = NailArt::NailArtState::FromContent(out.database.shapeCatalogue);
    return true;
}

}  // namespace GameLoop
