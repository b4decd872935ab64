#pragma once

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game_core/records/tool_data.h"
#include "game_core/trace/trace_values.h"
#include "nail_model/nail_art_data.h"
#include "nail_model/nail_set.h"
#include "platform/engine.h"
#include "platform/events/hub_event.h"
#include "platform/paint/paint_receiver.h"
#include "platform/random/random.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"

namespace nail_model_test {

using Enums::ActivityType;
using Enums::NailLayer;
using Prefabs::NailSet::NailSet;
using Prefabs::NailSet::NailSetEvents;

inline constexpr NailLayer kAllLayers[] = {
    NailLayer::PaintableBase, NailLayer::RemovableBase, NailLayer::FilingLayer, NailLayer::CuttingLayer,
    NailLayer::MarkingLayer,  NailLayer::DummyNail,     NailLayer::CuticleLayer, NailLayer::WornOffPolishLayer,
};

// Stand-ins for the two hubs' events that a nail set uses.
struct TestHubs {
    np::HubEvent<GameLoop::ToolData*> OnActivityCompleted{"ui", "OnActivityCompleted"};
    np::HubEvent<GameLoop::ToolData*, int> OnActivityStarted{"ui", "OnActivityStarted"};
    np::HubEvent<> OnAllActivitiesFinished{"ui", "OnAllActivitiesFinished"};
    np::HubEvent<> OnSkipVipCustomerButtonPress{"ui", "OnSkipVipCustomerButtonPress"};
    np::HubEvent<> OnBasePaintCompleted{"game", "OnBasePaintCompleted"};
    np::HubEvent<> OnNailShapeChangeStarted{"game", "OnNailShapeChangeStarted"};
    np::HubEvent<NailArt::NailArtData*> OnNailShapeChanged{"game", "OnNailShapeChanged"};
    np::HubEvent<const np::Texture*> OnWornOffTextureSelected{"game", "OnWornOffTextureSelected"};

    NailSetEvents Events() {
        NailSetEvents e;
        e.OnActivityCompleted = &OnActivityCompleted;
        e.OnActivityStarted = &OnActivityStarted;
        e.OnAllActivitiesFinished = &OnAllActivitiesFinished;
        e.OnSkipVipCustomerButtonPress = &OnSkipVipCustomerButtonPress;
        e.OnBasePaintCompleted = &OnBasePaintCompleted;
        e.OnNailShapeChangeStarted = &OnNailShapeChangeStarted;
        e.OnNailShapeChanged = &OnNailShapeChanged;
        e.OnWornOffTextureSelected = &OnWornOffTextureSelected;
        return e;
    }
};

// One layer entry as built: its object and the material its two nails share.
struct BuiltLayer {
    NailLayer layer;
    np::GameObject* object = nullptr;
    std::shared_ptr<np::Material> material;  // null for an entry built without renderers
    std::vector<np::MeshRenderer*> renderers;
};

struct BuiltNailSet {
    NailSet* nailSet = nullptr;
    std::vector<BuiltLayer> entries;  // in stack order
    std::shared_ptr<np::Texture> templateLook;  // the bare nail's texture as authored

    // The n-th entry of that layer (0 = first).
    const BuiltLayer& Entry(NailLayer layer, int n = 0) const {
        for (const BuiltLayer& e : entries) {
            if (e.layer == layer && n-- == 0) return e;
        }
        ADD_FAILURE() << "no entry " << n << " of layer " << Enums::EnumName(layer);
        return entries.front();
    }
    bool Active(NailLayer layer, int n = 0) const { return Entry(layer, n).object->activeSelf(); }
    const np::Texture* BareNailTexture() const { return Entry(NailLayer::DummyNail).material->mainTexture.get(); }
    void SetAllActive(bool active) const {
        for (const BuiltLayer& e : entries) e.object->SetActive(active);
    }
};

struct NailSetRecipe {
    std::vector<NailLayer> layers{std::begin(kAllLayers), std::end(kAllLayers)};
    std::vector<NailLayer> withoutRenderers;  // layers whose entries get no mesh renderer
    int wornTextures = 3;
};

// A nail set object with one child per layer entry, each holding two nails with mesh renderers
// that share the entry's material; the paintable base's nails carry paint receivers. Every
// entry starts active, so tests see what the nail set switches off.
inline BuiltNailSet BuildNailSet(np::Engine& engine, const NailSetRecipe& recipe = {}) {
    BuiltNailSet built;
    np::GameObject& root = engine.CreateObject("NailSet");
    built.nailSet = root.AddComponent<NailSet>();
    built.templateLook = std::make_shared<np::Texture>("TemplateLook", 2, 2);
    built.nailSet->nailCleanTexture = std::make_shared<np::Texture>("CleanNail", 2, 2);
    for (int i = 0; i < recipe.wornTextures; ++i) {
        built.nailSet->nailWornOffTexture.push_back(
            std::make_shared<np::Texture>("WornOff" + std::to_string(i), 2, 2));
    }
    std::map<NailLayer, int> seen;
    for (NailLayer layer : recipe.layers) {
        BuiltLayer entry;
        entry.layer = layer;
        const std::string name = Enums::EnumName(layer) + "#" + std::to_string(seen[layer]++);
        entry.object = &engine.CreateObject(name);
        entry.object->transform().SetParent(&root.transform(), false);
        const bool renderers = std::find(recipe.withoutRenderers.begin(), recipe.withoutRenderers.end(), layer) ==
                               recipe.withoutRenderers.end();
        if (renderers) {
            entry.material = std::make_shared<np::Material>(name + " material");
            if (layer == NailLayer::DummyNail) entry.material->mainTexture = built.templateLook;
            for (int n = 0; n < 2; ++n) {
                np::GameObject& nail = engine.CreateObject(name + " nail " + std::to_string(n));
                nail.transform().SetParent(&entry.object->transform(), false);
                entry.renderers.push_back(nail.AddComponent<np::MeshRenderer>(entry.material));
                if (layer == NailLayer::PaintableBase) nail.AddComponent<np::PaintReceiver>();
            }
        }
        built.nailSet->nailSetList.push_back({layer, np::Ref<np::GameObject>(entry.object)});
        built.entries.push_back(entry);
    }
    return built;
}

// One tool record per activity type; filing and cutting name their marking textures.
class ActivityTools {
public:
    ActivityTools() {
        for (int i = 0; i <= static_cast<int>(ActivityType::NailShapeSelection); ++i) {
            auto tool = std::make_unique<GameLoop::ToolData>();
            tool->currentActivityType = static_cast<ActivityType>(i);
            tool->assetName = "Tool" + Enums::EnumName(tool->currentActivityType);
            if (tool->currentActivityType == ActivityType::NailFiling) tool->TextureToUseForMarking = "FilingMarks";
            if (tool->currentActivityType == ActivityType::NailCutting) tool->TextureToUseForMarking = "CuttingMarks";
            tools_[tool->currentActivityType] = std::move(tool);
        }
    }
    GameLoop::ToolData* operator[](ActivityType type) { return tools_.at(type).get(); }
    std::vector<GameLoop::ToolData*> List(std::initializer_list<ActivityType> types) {
        std::vector<GameLoop::ToolData*> out;
        for (ActivityType t : types) out.push_back((*this)[t]);
        return out;
    }

private:
    std::map<ActivityType, std::unique_ptr<GameLoop::ToolData>> tools_;
};

// A headless engine whose nail sets listen to TestHubs. The hubs are declared before the
// engine so that they outlive every nail set the engine destroys.
class NailSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        NailSet::SetEventSource([this] { return hubs.Events(); });
        engine.random().InitState(1234);
        textures.Create("FilingMarks", 2, 2);
        textures.Create("CuttingMarks", 2, 2);
    }
    void TearDown() override { NailSet::SetEventSource({}); }

    // Builds a nail set and runs one frame, so that it has started and listens.
    BuiltNailSet StartedNailSet(const NailSetRecipe& recipe = {}) {
        BuiltNailSet built = BuildNailSet(engine, recipe);
        built.nailSet->textureLibrary = &textures;
        engine.Frame(1.0 / 60.0);
        return built;
    }

    // Every texture raised through OnWornOffTextureSelected, in order.
    void RecordWornOffRaises() {
        hubs.OnWornOffTextureSelected.Add([this](const np::Texture* t) { wornOffRaised.push_back(t); });
    }

    TestHubs hubs;
    np::Engine engine;
    np::TextureLibrary textures;
    ActivityTools tools;
    std::vector<const np::Texture*> wornOffRaised;
};

}  // namespace nail_model_test
