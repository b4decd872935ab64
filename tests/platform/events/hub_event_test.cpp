/*
 * Checks that raising a HubEvent both calls its handlers and reports the hub name, event name and
 * arguments as JSON to the sink set on EventTrace. Argument-free events can also be raised by name
 * through HubEventDirectory, as long as the event object exists. The fixture installs a sink that
 * collects each report in trace and takes it out again after the test, because the sink is shared
 * rather than tied to one event.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/events/event_trace.h"
#include "platform/events/hub_event.h"

namespace hub_event_test {

// A game record that names itself in the trace through its own overload, found by argument
// lookup.
struct Tool {
    std::string assetName;
};
// A Tool reference and a non-null Tool pointer both show in the trace as this name; a null pointer
// shows as null.
nlohmann::json ToTraceJson(const Tool& tool) { return tool.assetName; }

// The gap lets the trace check tell the value 3 from the position 1.
enum class Activity { Painting = 0, Filing = 3 };

}  // namespace hub_event_test

namespace {

using hub_event_test::Activity;
using hub_event_test::Tool;

struct Raised {
    std::string hub;
    std::string event;
    nlohmann::json args;
};

class HubEventTest : public ::testing::Test {
protected:
    std::vector<Raised> trace;

    void SetUp() override {
        np::EventTrace::SetSink([this](std::string_view hub, std::string_view event, const nlohmann::json& args) {
            // The names arrive as views, so they are copied into strings to last beyond the call.
            trace.push_back({std::string(hub), std::string(event), args});
        });
    }
    // The sink captures this fixture, so leaving it set would let a later raise write into a
    // destroyed object.
    void TearDown() override { np::EventTrace::SetSink({}); }
};

TEST_F(HubEventTest, EveryRaiseIsTracedWithHubNameAndArguments) {
    np::HubEvent<const Tool&, Tool*, Activity, int, bool, float, std::string, const char*, std::vector<int>> event(
        "GameManager", "TestEverything");
    int handled = 0;
    event.Add([&](const Tool& tool, Tool*, Activity, int, bool, float, std::string, const char*, std::vector<int>) {
        EXPECT_EQ(tool.assetName, "Filer");
        ++handled;
    });
    Tool filer{"Filer"};
    event.Raise(filer, &filer, Activity::Filing, -4, true, 0.5f, "coral", "text", {1, 2});
    event.Raise(filer, nullptr, Activity::Painting, 0, false, 0.0f, "", "", {});

    EXPECT_EQ(handled, 2);
    ASSERT_EQ(trace.size(), 2u);
    EXPECT_EQ(trace[0].hub, "GameManager");
    EXPECT_EQ(trace[0].event, "TestEverything");
    EXPECT_EQ(trace[0].args, nlohmann::json::parse(R"(["Filer", "Filer", 3, -4, true, 0.5, "coral", "text", [1, 2]])"));
    EXPECT_EQ(trace[1].args, nlohmann::json::parse(R"(["Filer", null, 0, 0, false, 0.0, "", "", []])"));
    EXPECT_EQ(std::string(event.name()), "TestEverything");
    EXPECT_EQ(std::string(event.hub()), "GameManager");
}

TEST_F(HubEventTest, RaiseWithoutSubscribersIsStillTracedAndWithoutASinkStillCallsHandlers) {
    np::HubEvent<int> event("UiManager", "TestQuiet");
    event.Raise(1);
    ASSERT_EQ(trace.size(), 1u);
    EXPECT_EQ(trace[0].args, nlohmann::json::array({1}));

    // From here trace must stay at the one entry from the first raise, while the handler still
    // gets the second.
    np::EventTrace::SetSink({});
    EXPECT_FALSE(np::EventTrace::active());
    int handled = 0;
    event.Add([&](int) { ++handled; });
    event.Raise(2);
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(trace.size(), 1u);
}

TEST_F(HubEventTest, ArgumentFreeEventsCanBeRaisedByName) {
    int handled = 0;
    {
        // The inner block ends the event's life, so that the raise after it finds the name gone.
        np::HubEvent<> launched("GameManager", "TestOnGameLaunched");
        launched.Add([&] { ++handled; });
        np::HubEvent<int> withArgument("GameManager", "TestWithArgument");

        const std::vector<std::string> names = np::HubEventDirectory::Names();
        EXPECT_NE(std::find(names.begin(), names.end(), "TestOnGameLaunched"), names.end());
        EXPECT_EQ(std::find(names.begin(), names.end(), "TestWithArgument"), names.end())
            << "only argument-free events can be raised from a script";
        EXPECT_TRUE(np::HubEventDirectory::Raise("TestOnGameLaunched"));
        EXPECT_FALSE(np::HubEventDirectory::Raise("TestWithArgument"));
        EXPECT_FALSE(np::HubEventDirectory::Raise("TestNoSuchEvent"));
        EXPECT_EQ(handled, 1);
        ASSERT_EQ(trace.size(), 1u) << "raising by name is traced like any raise";
        EXPECT_EQ(trace[0].hub, "GameManager");
        EXPECT_EQ(trace[0].event, "TestOnGameLaunched");
        EXPECT_EQ(trace[0].args, nlohmann::json::array());
    }
    EXPECT_FALSE(np::HubEventDirectory::Raise("TestOnGameLaunched")) << "a destroyed hub's events are gone";
    EXPECT_EQ(handled, 1);
}

TEST_F(HubEventTest, RaiseByNameReachesTheNewestHubOfThatName) {
    // After a scene reload the new hub's event must be the one scripts reach.
    std::vector<std::string> handled;
    // Both events are alive at the first raise and the newer one answers. Destroying the old one
    // must then take out its own entry and not whatever holds the name, or the second raise would
    // find nothing.
    auto old = std::make_unique<np::HubEvent<>>("UiManager", "TestOnPlay");
    old->Add([&] { handled.push_back("old"); });
    np::HubEvent<> fresh("UiManager", "TestOnPlay");
    fresh.Add([&] { handled.push_back("new"); });
    EXPECT_TRUE(np::HubEventDirectory::Raise("TestOnPlay"));
    old.reset();
    EXPECT_TRUE(np::HubEventDirectory::Raise("TestOnPlay"));
    EXPECT_EQ(handled, (std::vector<std::string>{"new", "new"}));
}

TEST_F(HubEventTest, HandlerMayDestroyAnotherHubWhileRaisedByName) {
    auto other = std::make_unique<np::HubEvent<>>("UiManager", "TestOther");
    np::HubEvent<> closing("UiManager", "TestClosing");
    int handled = 0;
    closing.Add([&] {
        // Destroying other changes the directory while its Raise is still running, which must
        // disturb neither that call nor the raised event.
        other.reset();
        ++handled;
    });
    EXPECT_TRUE(np::HubEventDirectory::Raise("TestClosing"));
    EXPECT_EQ(handled, 1);
    EXPECT_FALSE(np::HubEventDirectory::Raise("TestOther"));
}

}  // namespace
