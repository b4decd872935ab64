// Opening a treatment's mood score.
#include <gtest/gtest.h>

#include "customers/facial_expressions_handler.h"
#include "game_flow/game_manager/game_manager.h"
#include "game_core/vocabulary/ab_testing_manager.h"
#include "platform/engine.h"
#include "platform/scene/game_object.h"

namespace {

using Customer::FacialExpressionsHandler;

// A tool's opening score is 0 when feedback is on and 5 when it is off. Each case builds its own
// engine, so a controller from one case can't decide the next.
TEST(FacialExpressionsHandlerTest, EachToolOpensAFreshScoreThatStartsAtTheTopWithoutFeedback) {
    struct Case {
        const char* name;
        bool controller;  // a level controller is present and decides
        bool feedback;
        int opening;
    };
    const Case cases[] = {
        {"feedback on", true, true, 0},
        {"feedback off", true, false, 5},
        {"no controller, feedback on by default", false, true, 0},
        {"no controller, feedback switched off remotely", false, false, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Enums::AbTestingManager::ResetToDefaults();
        np::Engine engine;
        if (c.controller) {
            auto* gm = engine.CreateObject("GameManager").AddComponent<GameLoop::GameManager>();
            // A disabled controller still counts as present: its enableCustomerFeedback has to win
            // in the first two cases.
            gm->SetEnabled(false);
            gm->enableCustomerFeedback = c.feedback;
            Enums::AbTestingManager::ab_customerfeedback = c.feedback ? 0 : 1;  // the controller's copy wins
        } else {
            Enums::AbTestingManager::ab_customerfeedback = c.feedback ? 1 : 0;
        }
        auto* faces = engine.CreateObject("FacialExpressionsHandler").AddComponent<FacialExpressionsHandler>();
        // The handler is already registered as the instance here, before a single frame has run.
        EXPECT_EQ(FacialExpressionsHandler::InstanceIfAny(), faces);
        EXPECT_EQ(faces->currActivityScore, 0);
        // Neither 3 nor 4 is a value expected after the reset, so a score or event count left
        // untouched would fail.
        faces->currActivityScore = 3;
        faces->currentMoodEvents = 4;
        faces->SetActivityIdentifier(Enums::ActivityIdentifier::NailPolish);
        EXPECT_EQ(faces->currActivityScore, c.opening);
        EXPECT_EQ(faces->currentMoodEvents, 0);
        // A second copy removes itself; the first keeps its score.
        engine.CreateObject("Another").AddComponent<FacialExpressionsHandler>();
        // The extra copy gets one frame to remove itself before the remaining handlers are
        // counted.
        engine.Frame(1.0 / 60.0);
        EXPECT_EQ(FacialExpressionsHandler::InstanceIfAny(), faces);
        EXPECT_EQ(engine.FindObjectsOfType<FacialExpressionsHandler>().size(), 1u);
        // Clears this case's objects away, since the next case expects InstanceIfAny to return its
        // own handler.
        engine.Shutdown();
    }
    // The settings are static and outlive every engine, so they are put back for whatever test
    // runs next.
    Enums::AbTestingManager::ResetToDefaults();
}

}  // namespace
