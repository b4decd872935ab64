// The small nail-model helpers that authored animation events call by name.
#include <gtest/gtest.h>

#include "nail_model/extended_nail_task_handler.h"
#include "nail_model/real_nail_task_handler.h"
#include "platform/engine.h"

namespace nail_model_test {
namespace {

using Prefabs::NailSet::ExtendedNailTaskHandler;
using Prefabs::NailSet::RealNailTaskHandler;

TEST(NailTaskHandlers, RealNailSwapsOldPolishForNewByOperationName) {
    np::Engine engine;
    np::GameObject& nail = engine.CreateObject("Nail");
    np::GameObject& remover = engine.CreateObject("OldPolish");
    np::GameObject& polish = engine.CreateObject("NewPolish");
    // Both parts start hidden, so the first event has to show the remover and the second has to
    // hide it again while showing the polish.
    remover.SetActive(false);
    polish.SetActive(false);
    auto* handler = nail.AddComponent<RealNailTaskHandler>();
    handler->nailRemoverPart = &remover;
    handler->nailPolishPart = &polish;

    // A false result would mean the name reached no operation, and the ASSERT stops the test
    // before the part states are read.
    ASSERT_TRUE(handler->CallOperation("NailRemoveStarted"));
    EXPECT_TRUE(remover.activeSelf());
    EXPECT_FALSE(polish.activeSelf());
    ASSERT_TRUE(handler->CallOperation("NailPolishStarted"));
    EXPECT_FALSE(remover.activeSelf());
    EXPECT_TRUE(polish.activeSelf());
}

TEST(NailTaskHandlers, ExtendedNailHidesItsGraphicsByOperationName) {
    np::Engine engine;
    np::GameObject& graphics = engine.CreateObject("LongNail");
    auto* handler = engine.CreateObject("Nail").AddComponent<ExtendedNailTaskHandler>();
    handler->extendedNailGraphics = &graphics;
    ASSERT_TRUE(handler->CallOperation("RemoveExtendedNail"));
    EXPECT_FALSE(graphics.activeSelf());
}

TEST(NailTaskHandlers, MissingPartsAreSkipped) {
    np::Engine engine;
    np::GameObject& polish = engine.CreateObject("NewPolish");
    polish.SetActive(false);
    // nailRemoverPart is left unassigned here, so NailRemoveStarted has nothing to show and
    // NailPolishStarted has nothing to hide, yet the polish must still appear.
    auto* handler = engine.CreateObject("Nail").AddComponent<RealNailTaskHandler>();
    handler->nailPolishPart = &polish;
    handler->NailRemoveStarted();
    handler->NailPolishStarted();
    EXPECT_TRUE(polish.activeSelf());
    // With no graphics assigned the call has no visible result; the test passes if it simply
    // returns.
    engine.CreateObject("Nail").AddComponent<ExtendedNailTaskHandler>()->RemoveExtendedNail();
}

}  // namespace
}  // namespace nail_model_test
