/*
 * Keeps the order card in step with the level through three game hub events. The start of a game
 * hides the card and reads the order, the camera's arrival at the hand reads it again and shows
 * it, and the finish hides it. Initialize records in hasOrder_ whether there is a polish to show,
 * and TogglePanel relies on that flag, so it has to run after Initialize.
 */
#include "ui/order_preview_panel.h"

#include "game_core/hubs/game_hub.h"
#include "game_core/records/customer_data.h"
#include "nail_model/nail_colors_data.h"
#include "platform/scene/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace UI {

// Drops at most one finish from the front, then turns underscores into spaces: "Matte_Sky_Blue"
// gives "Sky Blue". A name that is nothing but a finish is not cut down to an empty string.
std::string OrderPreviewPanel::ColourNameOf(const std::string& identifier) {
    std::string name = identifier;
    // The finish is the same for every bottle of the palette; the colour is what tells them apart.
    for (const char* finish : {"Gloss_", "Matte_", "Glitter_", "Shimmer_"}) {
        const std::string prefix(finish);
        if (name.rfind(prefix, 0) == 0 && name.size() > prefix.size()) {
            name = name.substr(prefix.size());
            break;
        }
    }
    for (char& c : name)
        if (c == '_') c = ' ';
    return name;
}

void OrderPreviewPanel::OnEnable() {
    if (auto* gm = GameLoop::GameHub::InstanceIfAny()) {
        gm->OnGameStarted.Add(this, &OrderPreviewPanel::OnGameStarted);
        gm->OnCameraFocusedOnHand.Add(this, &OrderPreviewPanel::OnCameraFocusedOnHand);
        gm->OnGameFinish.Add(this, &OrderPreviewPanel::OnGameFinish);
    }
}

void OrderPreviewPanel::OnDisable() {
    if (auto* gm = GameLoop::GameHub::InstanceIfAny()) {
        gm->OnGameStarted.Remove(this, &OrderPreviewPanel::OnGameStarted);
        gm->OnCameraFocusedOnHand.Remove(this, &OrderPreviewPanel::OnCameraFocusedOnHand);
        gm->OnGameFinish.Remove(this, &OrderPreviewPanel::OnGameFinish);
    }
}

void OrderPreviewPanel::Initialize(const GameLoop::CustomerData& customer) {
    // Cleared first, so that an early return below cannot leave the previous customer's order
    // standing.
    hasOrder_ = false;
    const auto* gm = GameLoop::GameHub::InstanceIfAny();
    const NailArt::NailColorsData* wanted = gm ? gm->nailPolishPreviewColor : nullptr;
    if (!customer.HasToolDataNamed("NailPolish") || !wanted) return;
    hasOrder_ = true;
    if (np::Image* picture = bottle.get()) picture->color = wanted->nailPolishColor;
    if (np::Text* label = colourName.get()) label->SetText(ColourNameOf(wanted->Key()));
}

void OrderPreviewPanel::TogglePanel(bool toggle) {
    const auto* gm = GameLoop::GameHub::InstanceIfAny();
    // A request to show is granted only with an order, a hub and customer feedback switched on; a
    // request to hide needs none of these.
    const bool show = toggle && hasOrder_ && gm && gm->enableCustomerFeedback;
    if (np::GameObject* card = panel.get()) card->SetActive(show);
}

void OrderPreviewPanel::OnGameStarted(GameLoop::CustomerData* customer) {
    TogglePanel(false);
    if (customer) Initialize(*customer);
}

void OrderPreviewPanel::OnCameraFocusedOnHand() {
    // Without customer data on the hub, the order read at the start of the game stays in force.
    if (const auto* gm = GameLoop::GameHub::InstanceIfAny(); gm && gm->customerData) Initialize(*gm->customerData);
    TogglePanel(true);
}

void OrderPreviewPanel::OnGameFinish() { TogglePanel(false); }

}  // namespace UI
