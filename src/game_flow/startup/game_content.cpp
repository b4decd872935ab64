#include "game_flow/startup/game_content.h"

#include "customers/customer_templates.h"
#include "game_flow/content/content_loader.h"
#include "nail_model/color_store_data.h"
#include "nail_model/nail_art_state.h"
#include "nail_model/nail_set_templates.h"
#include "nail_model/nail_textures.h"
#include "nail_model/stencil_templates.h"
#include "platform/engine.h"
#include "tools/tool_templates.h"
#include "upgrades/decoration_templates.h"

namespace GameLoop {

bool LoadGameContent(np::Engine& engine, const std::string& contentDir, GameContent& out, std::string* error) {
    np::TemplateLibrary& templates = engine.templates();
    RegisterToolTemplates(templates);
    RegisterCustomerTemplates(templates);
    RegisterNailSetTemplates(templates, out.textures);
    RegisterStencilTemplates(templates);
    RegisterDecorationTemplates(templates);

    if (!ContentLoader::Load(contentDir, templates, out.database, error)) return false;

    RegisterNailTextures(out.textures, out.database);
    out.colors = NailArt::ColorStoreData::FromContent(out.database.colors, &out.textures);
    out.shapes = NailArt::NailArtState::FromContent(out.database.shapeCatalogue);
    return true;
}

}  // namespace GameLoop
