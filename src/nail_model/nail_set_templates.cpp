#include "nail_model/nail_set_templates.h"

#include <memory>
#include <string>

#include "game_flow/vocabulary/tags_and_layers.h"
#include "nail_model/nail_set.h"
#include "platform/engine.h"
#include "platform/paint/paint_receiver.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"

namespace GameLoop {

namespace {
using Enums::NailLayer;
constexpr int kNailsPerHand = 5;
// Fingertip positions of the left hand (right hand mirrored), relative to the hands' anchor.
constexpr glm::vec3 kFingertips[kNailsPerHand] = {
    {-1.55f, 0.0f, 0.55f}, {-1.05f, 0.0f, -0.35f}, {-0.55f, 0.0f, -0.6f}, {-0.05f, 0.0f, -0.45f}, {0.4f, 0.0f, 0.0f}};
constexpr float kHandSpacing = 2.2f;

struct LayerSpec {
    NailLayer layer;
    const char* name;
};
constexpr LayerSpec kLayers[] = {
    {NailLayer::PaintableBase, "PaintableBase"}, {NailLayer::RemovableBase, "RemovableBase"},
    {NailLayer::FilingLayer, "FilingLayer"},     {NailLayer::CuttingLayer, "CuttingLayer"},
    {NailLayer::MarkingLayer, "MarkingLayer"},   {NailLayer::DummyNail, "DummyNail"},
    {NailLayer::CuticleLayer, "CuticleLayer"},   {NailLayer::WornOffPolishLayer, "WornOffPolishLayer"},
};

glm::vec3 NailPosition(int hand, int finger) {
    glm::vec3 p = kFingertips[finger];
    if (hand == 1) p.x = -p.x;
    p.x += hand == 0 ? -kHandSpacing : kHandSpacing;
    return p;
}

np::GameObject& Child(np::GameObject& parent, const std::string& name) {
    np::GameObject& child = parent.engine().CreateObject(name);
    child.transform().SetParent(&parent.transform(), false);
    return child;
}

void BuildNailSet(np::GameObject& root, const np::TextureLibrary& textures, const std::string& shape) {
    auto* nailSet = root.AddComponent<Prefabs::NailSet::NailSet>();
    nailSet->textureLibrary = &textures;
    nailSet->nailCleanTexture = textures.Find("NailClean");
    for (int i = 1; i <= 3; ++i) nailSet->nailWornOffTexture.push_back(textures.Find("NailWorn." + std::to_string(i)));

    for (const LayerSpec& spec : kLayers) {
        np::GameObject& layer = Child(root, spec.name);
        // One material per layer, shared by its ten nails, so a texture change shows on all.
        auto material = std::make_shared<np::Material>(shape + "." + spec.name);
        if (spec.layer == NailLayer::DummyNail) material->mainTexture = nailSet->nailCleanTexture;
        for (int hand = 0; hand < 2; ++hand) {
            for (int finger = 0; finger < kNailsPerHand; ++finger) {
                np::GameObject& nail = Child(layer, "Nail" + std::to_string(hand * kNailsPerHand + finger));
                nail.transform().SetLocalPosition(NailPosition(hand, finger));
                nail.AddComponent<np::MeshRenderer>(material);
                if (spec.layer == NailLayer::PaintableBase) nail.AddComponent<np::PaintReceiver>();
            }
        }
        nailSet->nailSetList.push_back({spec.layer, np::Ref<np::GameObject>(&layer)});
    }

    // The file works nail by nail along these points; each looks into its nail.
    np::GameObject& guide = Child(root, "FilingGuide");
    guide.SetTag(Enums::Tags::FilingGuide);
    for (int i = 0; i < 2 * kNailsPerHand; ++i) {
        np::GameObject& point = Child(guide, std::to_string(i));
        point.transform().SetLocalPosition(NailPosition(i / kNailsPerHand, i % kNailsPerHand) + glm::vec3(0, 0, -0.6f));
    }
}
}  // namespace

void RegisterNailSetTemplates(np::TemplateLibrary& templates, const np::TextureLibrary& textures) {
    for (const char* shape : {"Simple", "Square", "Squoval", "Stiletto"}) {
        const std::string name = shape;
        templates.Register("NailSet." + name,
                           [&textures, name](np::GameObject& root) { BuildNailSet(root, textures, name); });
    }
}

}  // namespace GameLoop
