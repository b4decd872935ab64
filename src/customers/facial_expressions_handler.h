#pragma once

#include "game_core/singletons/singleton.h"
#include "game_core/vocabulary/activity_identifier.h"

namespace Customer {

// The customer's mood, one score per treatment from 1 (angry) to 5 (excited). Every tool opens
// a new treatment score when it starts. One instance lives for the whole run.
class FacialExpressionsHandler : public GameLoop::SingletonPersistent<FacialExpressionsHandler> {
public:
    int currActivityScore = 0;
    int currentMoodEvents = 0;

    // Opens a new treatment score. Without customer feedback a treatment starts at the top
    // score and only complaints lower it. The identifier itself is not kept.
    void SetActivityIdentifier(Enums::ActivityIdentifier identifier);

protected:
    void OnSingletonAwake() override;
};

}  // namespace Customer
