// The shape and colour a customer asks for, chosen when the customer is loaded.
#include "game_flow/game_manager/game_manager.h"
#include "game_core/vocabulary/ab_testing_manager.h"
#include "nail_model/color_store_data.h"
#include "nail_model/nail_art_state_manager.h"

namespace GameLoop {

using Enums::AbTestingManager;

// Must run before AssignPreviewNailPolishColor for the same customer, because the colour rule
// reads the flag and the level number written here. On an early return randomTargetNail keeps its
// previous value.
void GameManager::AssignPreviewNailShape() {
    if (!customerData) return;
    // One of the three shape tools is enough to need a target shape.
    if (!customerData->HasToolDataNamed("NailCutter") && !customerData->HasToolDataNamed("NailFiler") &&
        !customerData->HasToolDataNamed("NailArtShape")) {
        return;
    }
    NailArt::NailArtStateManager* shapes = NailArt::NailArtStateManager::Instance();
    if (!shapes) return;

    // The fixed first shape returns before the unlocked flag or lastForcedRVLevel is written, so
    // it does not count in either rule below.
    if (currentCustomerNo == 1 && AbTestingManager::ab_FTUE_hardcoded_shape == 1) {
        randomTargetNail = shapes->GetSpecificNail("Stiletto");
        return;
    }
    // Modes other than 0 and 1 match neither branch and leave the target as it was.
    const int mode = AbTestingManager::ab_allow_consecutive_rv_requests;
    if (mode == 1) {
        // From sales day 3 on, unlocked and locked requests alternate.
        if (currentSalesDay > 2 && shapes->usedUnlockedNailShape() == 1 && shapes->CheckIfHasLockedNail()) {
            randomTargetNail = shapes->GetRandomLockedNail();
            shapes->SetUsedUnlockedNailShape(0);
        } else {
            randomTargetNail = shapes->GetRandomUnlockedNail();
            shapes->SetUsedUnlockedNailShape(1);
        }
    } else if (mode == 0) {
        // At least one customer must lie between two locked requests. With the last one at
        // customer 7, customer 8 gives 1 and gets an unlocked shape; customer 9 gives 2, may get a
        // locked one, and 9 is then stored.
        if (currentSalesDay > 2 && currentCustomerNo - lastForcedRVLevel() > 1 && shapes->CheckIfHasLockedNail()) {
            randomTargetNail = shapes->GetRandomLockedNail();
            SetLastForcedRVLevel(currentCustomerNo);
        } else {
            randomTargetNail = shapes->GetRandomUnlockedNail();
        }
    }
}

void GameManager::AssignPreviewNailPolishColor() {
    if (!customerData || !customerData->HasToolDataNamed("NailPolish") || !nailColorsDatabase) return;
    NailArt::ColorStoreData& colours = *nailColorsDatabase;

    // Keyed to its own stored level instead of the customer number: writing 1 closes this branch,
    // so the fixed red goes to the first customer who asks for polish.
    if (colours.firstNailPolishLevel() == 0 && AbTestingManager::ab_FTUE_hardcoded_color == 1) {
        colours.SetFirstNailPolishLevel(1);
        nailPolishPreviewColor = colours.GetSpecificColor(Enums::ColorID::Gloss_Red);
        return;
    }
    const int mode = AbTestingManager::ab_allow_consecutive_rv_requests;
    if (mode == 1) {
        // The shape flag was just written by the shape rule above.
        int shapeFlag = 0;
        // Without a shape manager the flag stays 0, which rules out a locked colour below.
        if (auto* shapes = NailArt::NailArtStateManager::InstanceIfAny()) shapeFlag = shapes->usedUnlockedNailShape();
        // A locked colour needs the last shape pick to have been unlocked, so one customer is not
        // asked for both. If this customer has no shape tool, the flag still holds an earlier
        // customer's result.
        if (currentSalesDay > 2 && colours.usedUnlockedNailPolishColor() == 1 && shapeFlag == 1 &&
            colours.CheckIfHasLockedColor()) {
            nailPolishPreviewColor = colours.GetRandomLockedColor();
            colours.SetUsedUnlockedNailPolishColor(0);
        } else {
            nailPolishPreviewColor = colours.GetRandomUnlockedColor();
            colours.SetUsedUnlockedNailPolishColor(1);
        }
    } else if (mode == 0) {
        // The shape rule may just have written lastForcedRVLevel: never two locked requests.
        if (currentSalesDay > 2 && currentCustomerNo - lastForcedRVLevel() > 1 && colours.CheckIfHasLockedColor()) {
            nailPolishPreviewColor = colours.GetRandomLockedColor();
            SetLastForcedRVLevel(currentCustomerNo);
        } else {
            nailPolishPreviewColor = colours.GetRandomUnlockedColor();
        }
    }
}

}  // namespace GameLoop
