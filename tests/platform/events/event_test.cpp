/*
 * Pins down how Event keeps and calls its handlers: they run in subscription order, duplicates
 * count separately, and removal goes by id, by object and member function, or by object alone.
 * Handlers write to a shared log, and most checks compare the whole log with the expected text,
 * which covers order, count and arguments at once. The later tests change the subscriptions from
 * inside a running handler, where an added handler waits for the next raise and a removed one is
 * skipped at once.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/events/event.h"

namespace {

using np::Event;
using np::SubscriptionId;

// A listener whose member functions are subscribed, as components do in OnEnable.
struct Listener {
    std::string name;
    // Points at the log of the Subscribers under test, which must outlive the listener's use.
    std::vector<std::string>* log;
    void OnColour(int colour) { log->push_back(name + ":" + std::to_string(colour)); }
    void OnOther(int colour) { log->push_back(name + " other:" + std::to_string(colour)); }
};

// An event and the log its handlers write to.
struct Subscribers {
    Event<int> event;
    std::vector<std::string> log;

    // The handler captures this, so the Subscribers object must not be copied or moved once a note
    // is subscribed.
    std::function<void(int)> Note(const std::string& name) {
        return [this, name](int v) { log.push_back(name + ":" + std::to_string(v)); };
    }
};

class EventTest : public ::testing::Test, public Subscribers {};

TEST_F(EventTest, RaiseWithoutSubscribersDoesNothing) {
    event.Raise(1);
    EXPECT_TRUE(event.empty());
    EXPECT_EQ(event.subscriberCount(), 0u);
}

TEST_F(EventTest, SubscriptionsBehaveAsListed) {
    struct Case {
        const char* name;
        // Sets up one case on a fresh event; expected then lists what a single raise writes, one
        // entry for each remaining subscription.
        std::function<void(Subscribers&, Listener&, Listener&)> subscribe;
        std::vector<std::string> expected;  // after one Raise(7)
    };
    const std::vector<Case> cases = {
        {"raise order is subscription order",
         [](Subscribers& t, Listener& a, Listener& b) {
             t.event.Add(&b, &Listener::OnColour);
             t.event.Add(t.Note("lambda"));
             t.event.Add(&a, &Listener::OnColour);
         },
         {"b:7", "lambda:7", "a:7"}},
        {"the same member subscribed twice is called twice",
         [](Subscribers& t, Listener& a, Listener&) {
             t.event.Add(&a, &Listener::OnColour);
             t.event.Add(&a, &Listener::OnColour);
         },
         {"a:7", "a:7"}},
        {"removing one of two identical subscriptions leaves one",
         [](Subscribers& t, Listener& a, Listener&) {
             t.event.Add(&a, &Listener::OnColour);
             t.event.Add(&a, &Listener::OnColour);
             t.event.Remove(&a, &Listener::OnColour);
         },
         {"a:7"}},
        {"identity is object and function together",
         [](Subscribers& t, Listener& a, Listener& b) {
             t.event.Add(&a, &Listener::OnColour);
             t.event.Add(&a, &Listener::OnOther);
             t.event.Add(&b, &Listener::OnColour);
             t.event.Remove(&a, &Listener::OnColour);
         },
         {"a other:7", "b:7"}},
        {"removing what is not there changes nothing",
         [](Subscribers& t, Listener& a, Listener& b) {
             const SubscriptionId id = t.event.Add(t.Note("lambda"));
             t.event.Add(&a, &Listener::OnColour);
             t.event.Remove(&b, &Listener::OnColour);
             t.event.Remove(&a, &Listener::OnOther);
             // Neither this id nor 0 belongs to a subscription here, and removing them must leave
             // the real ones alone.
             t.event.Remove(id + 100);
             t.event.Remove(0);
         },
         {"lambda:7", "a:7"}},
        {"removing by id takes that handler only",
         [](Subscribers& t, Listener&, Listener&) {
             t.event.Add(t.Note("first"));
             const SubscriptionId id = t.event.Add(t.Note("second"));
             t.event.Add(t.Note("third"));
             t.event.Remove(id);
             // The id is used up by now; a second removal must not take the third handler instead.
             t.event.Remove(id);
         },
         {"first:7", "third:7"}},
        {"removing every handler of an object",
         [](Subscribers& t, Listener& a, Listener& b) {
             t.event.Add(&a, &Listener::OnColour);
             t.event.Add(&b, &Listener::OnColour);
             t.event.Add(&a, &Listener::OnOther);
             t.event.RemoveAllOf(&a);
         },
         {"b:7"}},
    };
    for (const Case& c : cases) {
        // A new event and log for each case keep subscriptions from carrying over to the next.
        // They are declared before the listeners that point at the log, and so are destroyed after
        // them.
        Subscribers t;
        Listener a{"a", &t.log};
        Listener b{"b", &t.log};
        c.subscribe(t, a, b);
        EXPECT_EQ(t.event.subscriberCount(), c.expected.size()) << c.name;
        t.event.Raise(7);
        EXPECT_EQ(t.log, c.expected) << c.name;
    }
}

TEST_F(EventTest, HandlerAddedDuringARaiseFirstRunsOnTheNextRaise) {
    bool added = false;
    event.Add([&](int v) {
        log.push_back("adder:" + std::to_string(v));
        // Without this flag the second raise would subscribe another late handler.
        if (!added) {
            added = true;
            event.Add(Note("late"));
        }
    });
    event.Add(Note("second"));
    event.Raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"adder:1", "second:1"}));
    event.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"adder:1", "second:1", "adder:2", "second:2", "late:2"}));
}

TEST_F(EventTest, HandlerRemovedDuringARaiseIsNotCalledLaterInThatRaise) {
    Listener victim{"victim", &log};
    SubscriptionId remover = 0;
    // The id is known only after Add returns, so the handler captures the variable by reference
    // and reads it when raised.
    remover = event.Add([&](int) {
        log.push_back("remover");
        event.Remove(&victim, &Listener::OnColour);
        event.Remove(remover);  // and itself
    });
    event.Add(&victim, &Listener::OnColour);
    event.Add(Note("last"));
    event.Raise(3);
    EXPECT_EQ(log, (std::vector<std::string>{"remover", "last:3"}));
    EXPECT_EQ(event.subscriberCount(), 1u);
    event.Raise(4);
    EXPECT_EQ(log, (std::vector<std::string>{"remover", "last:3", "last:4"}));
}

TEST_F(EventTest, HandlerAddedInOneRaiseCanBeRemovedBeforeItRunsInTheNext) {
    Listener listener{"listener", &log};
    event.Add([&](int v) {
        // Raise(1) drops OnColour before its turn and adds OnOther, which has to wait. Raise(2)
        // drops OnOther before it ever runs and adds nothing, so the log stays empty and just this
        // handler is left.
        event.RemoveAllOf(&listener);
        if (v == 1) event.Add(&listener, &Listener::OnOther);
    });
    event.Add(&listener, &Listener::OnColour);
    event.Raise(1);
    event.Raise(2);
    EXPECT_EQ(log, std::vector<std::string>{});
    EXPECT_EQ(event.subscriberCount(), 1u);
}

TEST_F(EventTest, NestedRaiseRunsEveryHandlerAndTheOuterRaiseCarriesOn) {
    event.Add([&](int v) {
        log.push_back("a:" + std::to_string(v));
        // Raises again for 0 alone, which ends the recursion after one level.
        if (v == 0) event.Raise(1);
    });
    SubscriptionId b = event.Add([&](int v) {
        log.push_back("b:" + std::to_string(v));
        if (v == 1) event.Remove(b);  // removed inside the nested raise
    });
    event.Add(Note("c"));
    event.Raise(0);
    // The nested raise runs a, b and c in full with 1, and b removes itself there. Back in the
    // outer raise b is skipped, so c:0 follows c:1 with no b:0.
    EXPECT_EQ(log, (std::vector<std::string>{"a:0", "a:1", "b:1", "c:1", "c:0"}));
    EXPECT_EQ(event.subscriberCount(), 2u);
}

TEST_F(EventTest, ReferenceArgumentsReachEveryHandlerUnchanged) {
    Event<const std::string&, float> named;
    std::vector<std::string> seen;
    for (int i = 0; i < 2; ++i) {
        named.Add([&](const std::string& s, float f) {
            seen.push_back(s + "/" + std::to_string(static_cast<int>(f)));
        });
    }
    const std::string colour = "coral";
    named.Raise(colour, 2.0f);
    EXPECT_EQ(seen, (std::vector<std::string>{"coral/2", "coral/2"}));
}

}  // namespace
