/*
 * Resets the score and mood event count of the current treatment, then lets the customer feedback
 * switch decide whether it opens at zero or at the top score.
 */
#include "customers/facial_expressions_handler.h"

#include "game_core/hubs/game_hub.h"
#include "game_core/vocabulary/ab_testing_manager.h"

namespace Customer {

namespace {
constexpr int kTopScore = 5;

bool CustomerFeedbackEnabled() {
    // While a hub exists its flag decides; the A/B test value counts only without one.
    if (auto* gm = GameLoop::GameHub::InstanceIfAny()) return gm->enableCustomerFeedback;
    return Enums::AbTestingManager::ab_customerfeedback == 1;
}
}  // namespace

void FacialExpressionsHandler::OnSingletonAwake() {
    currActivityScore = 0;
    currentMoodEvents = 0;
}

void FacialExpressionsHandler::SetActivityIdentifier(Enums::ActivityIdentifier /*identifier*/) {
    currActivityScore = 0;
    currentMoodEvents = 0;
    if (!CustomerFeedbackEnabled()) currActivityScore = kTopScore;
}

}  // namespace Customer
