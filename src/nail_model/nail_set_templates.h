#pragma once

#include "platform/render/procedural/model_recipe.h"
#include "platform/render/texture.h"
#include "platform/scene/object_template.h"

namespace GameLoop {
// Registers the nail set of every shape ("NailSet.Simple", "NailSet.Square",
// "NailSet.Squoval", "NailSet.Stiletto"), built from content/models/nails.json: ten nails in
// eight layers, the filing guide (tagged "FilingGuide") and the cutting guide, with the
// NailSet component listing the layers in recipe order. The paintable and removable layers
// take paint (SetUpNailPaintLayer): their nails carry receivers of one atlas texture per layer,
// physics layers Enums::Layers::PaintableNailLayer / RemovableNailLayer and static mesh
// colliders, and each layer measures its coverage. The textures must hold the nail looks
// ("NailClean", "NailWorn.1" to "NailWorn.3") by the time a set is created.
void RegisterNailSetTemplates(np::TemplateLibrary& templates, const np::TextureLibrary& textures,
                              const np::ModelLibrary& models);
}  // namespace GameLoop
