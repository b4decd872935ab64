/*
 * Takes one set of nail cards through a customer's visit, driven by events. The start event shows
 * at most one card and gives it a private material. The worn-look event changes that material at
 * once, while polish events are only remembered until the finish event writes the final look. The
 * handlers share currentLevel and activeMaterial_, which the start handler sets, so it has to run
 * before the others can change what is seen. Finishing or skipping ends all subscriptions.
 */
#include "nail_model/fake_nails.h"

#include "game_core/hubs/game_hub.h"
#include "game_core/hubs/ui_manager.h"
#include "game_core/records/customer_data.h"
#include "game_core/records/nail_shape_data.h"
#include "game_core/records/tool_data.h"
#include "nail_model/color_data_manager.h"
#include "nail_model/color_store_data.h"
#include "nail_model/nail_art_data.h"
#include "nail_model/nail_colors_data.h"
#include "platform/log/log.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"
#include "platform/scene/game_object.h"

namespace NailArt {

namespace {
// The shape the customer asks for: the one the level controller drew when she has a shape
// choice in her order (the one her order shows), otherwise the first of her authored shapes.
std::string RequestedShapeName(const GameLoop::CustomerData& customer) {
    const bool choosesShape = customer.HasToolDataNamed("NailCutter") || customer.HasToolDataNamed("NailFiler") ||
                              customer.HasToolDataNamed("NailArtShape");
    // A shape tool in the order is not enough by itself. Without a hub, or with no shape drawn,
    // control falls through to the authored list, so a "NailFiler" order whose first authored
    // request is "Square" still gives "Square".
    if (choosesShape) {
        if (const GameLoop::GameHub* gm = GameLoop::GameHub::InstanceIfAny()) {
            if (const NailArtData* drawn = gm->RequestedNailShape()) return drawn->Identifier;
        }
    }
    // Only the first entry counts: if it is null, the later ones are not tried.
    if (!customer.nailShapeRequests.empty() && customer.nailShapeRequests.front()) {
        return customer.nailShapeRequests.front()->nailName;
    }
    // ModelFor has no card for an empty name, so the start handler then leaves every card hidden.
    return {};
}

bool HasPainting(const GameLoop::CustomerData& customer) {
    for (const GameLoop::ToolData* tool : customer.CustomerToolRequests) {
        if (tool && tool->currentActivityType == Enums::ActivityType::NailPainting) return true;
    }
    return false;
}
}  // namespace

void FakeNails::Awake() {
    GameLoop::GameHub* gm = GameLoop::GameHub::InstanceIfAny();
    UI::UiManager* ui = UI::UiManager::InstanceIfAny();
    // Subscribing is all or nothing. If either hub is absent, bound_ stays false and OnDestroy has
    // nothing to undo.
    if (!gm || !ui) {
        np::Log::Warning("fake nails \"" + name() + "\" found no level controller or interface hub; they will not follow the visit");
        return;
    }
    gm->OnGameStarted.Add(this, &FakeNails::MakeNailStartStateAccordingly);
    gm->OnGameFinish.Add(this, &FakeNails::MakeNailEndStateAccordingly);
    gm->OnWornOffTextureSelected.Add(this, &FakeNails::SetWornOffTexture);
    gm->OnPaintColorChanged.Add(this, &FakeNails::GetNailPolishUpdate);
    ui->OnSkipVipCustomerButtonPress.Add(this, &FakeNails::UnbindEventsRegisterd);
    bound_ = true;
}

void FakeNails::OnDestroy() {
    // After a finish or a skip bound_ is already false, so the parent's tag is not reset a second
    // time.
    if (bound_) UnbindEventsRegisterd();
}

// The match is exact and case-sensitive: "square" finds nothing. A known name whose reference is
// unset also gives null, and the start handler treats both alike.
np::GameObject* FakeNails::ModelFor(const std::string& identifier) const {
    if (identifier == "Simple") return noLengthNailBase.get();
    if (identifier == "Square") return squareNailBase.get();
    if (identifier == "Squoval") return squareOvalNailBase.get();
    if (identifier == "Stiletto") return stilettoNailBase.get();
    return nullptr;
}

void FakeNails::MakeNailStartStateAccordingly(GameLoop::CustomerData* customer) {
    currentLevel = customer;
    // Every card is hidden before one is chosen, so the early returns below cannot leave an
    // earlier card showing.
    for (np::GameObject* model : {noLengthNailBase.get(), squareNailBase.get(), squareOvalNailBase.get(), stilettoNailBase.get()}) {
        if (model) model->SetActive(false);
    }
    currentActiveNail = nullptr;
    // Dropped before the early returns too; otherwise later events would still repaint the
    // material of a card that is now hidden.
    activeMaterial_ = nullptr;
    if (!customer) return;
    np::GameObject* model = ModelFor(RequestedShapeName(*customer));
    if (!model) return;
    model->SetActive(true);
    currentActiveNail = model;
    // The card's nails take a material of their own, so one visit's look never leaks into the
    // next card (the authored material is shared by every card).
    for (np::MeshRenderer* renderer : model->GetComponentsInChildren<np::MeshRenderer>(true)) {
        const std::shared_ptr<np::Material> shared = renderer->sharedMaterial();
        // The material's name decides which renderers are nails; the rest of the card keeps its
        // shared materials.
        if (!shared || shared->name != "FakeNail") continue;
        // The copy is made once, from the first match, and handed to every matching renderer. With
        // five matching nails there is one copy, so a single write to activeMaterial_ recolours
        // all five.
        if (!activeMaterial_) activeMaterial_ = shared->Clone();
        renderer->SetSharedMaterial(activeMaterial_);
    }
    if (activeMaterial_) {
        activeMaterial_->color = defaultNailColor;
    } else {
        np::Log::Warning("fake nail card \"" + model->name() + "\" has no nail with the material \"FakeNail\" to tint");
    }
}

void FakeNails::SetWornOffTexture(const np::Texture* texture) {
    currentWornOffTexture = texture;
    if (!activeMaterial_ || !texture) return;
    // The event passes a plain pointer, while the material's texture is set from a shared one, so
    // the owning handle is looked up by name. A missing library ends in the same warning as an
    // unknown name.
    std::shared_ptr<np::Texture> worn = textureLibrary ? textureLibrary->Find(texture->name()) : nullptr;
    if (!worn) {
        np::Log::Warning("fake nails: the worn look \"" + texture->name() + "\" is not in the texture library; the card keeps its look");
        return;
    }
    activeMaterial_->mainTexture = worn;
}

void FakeNails::GetNailPolishUpdate(const np::Texture* texture, np::Color color, Enums::ColorID id) {
    // Nothing visible changes here. The last event before the finish wins: red followed by blue
    // leaves blue on the card.
    currentNailPolishTexture = texture;
    currentNailPolishColor = color;
    currentNailPolishColorID = id;
}

void FakeNails::MakeNailEndStateAccordingly() {
    if (activeMaterial_) {
        if (currentLevel && HasPainting(*currentLevel)) {
            // An id of None means no colour event has supplied one. If the fallback finds nothing
            // either, currentNailPolishColor is used as it stands, white by default.
            if (currentNailPolishColorID == Enums::ColorID::None) TakeTheToolsStartingColour();
            activeMaterial_->color = currentNailPolishColor;
            // Without a texture the worn look is gone and the polish colour stands alone.
            activeMaterial_->mainTexture = nullptr;
        } else {
            activeMaterial_->color = defaultNailColor;
            activeMaterial_->mainTexture = cleanNailTexture;
        }
    }
    // Runs even when no card was shown. As this handler is itself called from OnGameFinish, it
    // removes its own subscription while that event is being raised, which the event type has to
    // allow.
    UnbindEventsRegisterd();
}

void FakeNails::TakeTheToolsStartingColour() {
    // No colour was picked in this visit (the polish came with its starting colour): the
    // card shows what the brush painted.
    const GameLoop::GameHub* gm = GameLoop::GameHub::InstanceIfAny();
    const ColorDataManager* colours = ColorDataManager::InstanceIfAny();
    if (!gm || !colours || !colours->colorStoreData) return;
    if (const NailColorsData* painted = colours->colorStoreData->GetSpecificColor(gm->SelectedColorId())) {
        // Colour and id are replaced together, so they keep describing the same polish.
        currentNailPolishColor = painted->nailPolishColor;
        currentNailPolishColorID = painted->colorId;
    }
}

void FakeNails::UnbindEventsRegisterd() {
    // From here on a search by the parent's former tag no longer finds it. This happens even when
    // the hubs are already gone.
    if (np::Transform* parent = transform().parent()) parent->gameObject().SetTag("Untagged");
    // Both hubs are fetched afresh and tested, since either may have disappeared before this
    // object during teardown.
    if (GameLoop::GameHub* gm = GameLoop::GameHub::InstanceIfAny()) {
        gm->OnGameStarted.Remove(this, &FakeNails::MakeNailStartStateAccordingly);
        gm->OnGameFinish.Remove(this, &FakeNails::MakeNailEndStateAccordingly);
        gm->OnWornOffTextureSelected.Remove(this, &FakeNails::SetWornOffTexture);
        gm->OnPaintColorChanged.Remove(this, &FakeNails::GetNailPolishUpdate);
    }
    if (UI::UiManager* ui = UI::UiManager::InstanceIfAny()) {
        ui->OnSkipVipCustomerButtonPress.Remove(this, &FakeNails::UnbindEventsRegisterd);
    }
    bound_ = false;
}

}  // namespace NailArt
