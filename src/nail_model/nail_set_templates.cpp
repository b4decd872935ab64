/*
 * Registers one template per nail shape and turns the model built from it into a working nail set.
 * Registering only stores a closure; building the model, finding the textures and sorting the
 * children into layers happen each time the template is run. The worn looks are gathered before
 * the children are walked, because the removable layer's paint starts from the first of them.
 */
#include "nail_model/nail_set_templates.h"

#include <optional>
#include <string>

#include "game_core/vocabulary/tags_and_layers.h"
#include "nail_model/nail_paint_layer.h"
#include "nail_model/nail_set.h"
#include "platform/log/log.h"
#include "platform/scene/game_object.h"

namespace GameLoop {

namespace {
using Enums::NailLayer;

// Layer objects are recognised by name; the recipe decides their order.
std::optional<NailLayer> LayerNamed(const std::string& name) {
    // The match is exact, letter case included, so renaming a layer object in the recipe drops it
    // from the stack unless this table follows.
    static const std::pair<const char*, NailLayer> kLayers[] = {
        {"PaintableBase", NailLayer::PaintableBase}, {"RemovableBase", NailLayer::RemovableBase},
        {"FilingLayer", NailLayer::FilingLayer},     {"CuttingLayer", NailLayer::CuttingLayer},
        {"MarkingLayer", NailLayer::MarkingLayer},   {"DummyNail", NailLayer::DummyNail},
        {"CuticleLayer", NailLayer::CuticleLayer},   {"WornOffPolishLayer", NailLayer::WornOffPolishLayer},
    };
    for (const auto& [layerName, layer] : kLayers)
        if (name == layerName) return layer;
    return std::nullopt;
}

void BuildNailSet(np::GameObject& root, const np::TextureLibrary& textures, const np::ModelLibrary& models,
                  const std::string& templateName) {
    models.Build(templateName, root);
    auto* nailSet = root.AddComponent<Prefabs::NailSet::NailSet>();
    nailSet->textureLibrary = &textures;
    nailSet->nailCleanTexture = textures.Find("NailClean");
    // A missing look is passed over and leaves no gap: without "NailWorn.2" the list holds looks 1
    // and 3, so a position in it need not match the number in the name.
    for (int i = 1; i <= 3; ++i) {
        if (auto worn = textures.Find("NailWorn." + std::to_string(i))) nailSet->nailWornOffTexture.push_back(worn);
    }
    // Entries are added in child order, which matters where the nail set acts on the first entry
    // of a layer only.
    for (np::Transform* child : root.transform().children()) {
        np::GameObject& layerObject = child->gameObject();
        const auto layer = LayerNamed(layerObject.name());
        if (!layer) continue;
        nailSet->nailSetList.push_back({*layer, np::Ref<np::GameObject>(&layerObject)});
        // New polish lands on the paintable layer; the pad wipes the old polish off the
        // removable one, which starts as the first worn look (the nail set lays the look it
        // draws for the customer over it).
        if (*layer == NailLayer::PaintableBase) {
            Prefabs::NailSet::SetUpNailPaintLayer(layerObject, Prefabs::NailSet::NailPaintRole::Polish);
        } else if (*layer == NailLayer::RemovableBase) {
            Prefabs::NailSet::SetUpNailPaintLayer(
                layerObject, Prefabs::NailSet::NailPaintRole::OldPolish,
                nailSet->nailWornOffTexture.empty() ? nullptr : nailSet->nailWornOffTexture.front());
        }
    }
    if (nailSet->nailSetList.empty()) np::Log::Error("nail set \"" + templateName + "\" has no layers");
}
}  // namespace

void RegisterNailSetTemplates(np::TemplateLibrary& templates, const np::TextureLibrary& textures,
                              const np::ModelLibrary& models) {
    for (const char* shape : {"Simple", "Square", "Squoval", "Stiletto"}) {
        const std::string name = std::string("NailSet.") + shape;
        // The name is copied because it ends with this loop pass, while both libraries are held by
        // reference and must outlive every use of the template.
        templates.Register(name, [&textures, &models, name](np::GameObject& root) {
            BuildNailSet(root, textures, models, name);
        });
    }
}

}  // namespace GameLoop
