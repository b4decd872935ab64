/*
 * Checks how work moves between worker threads and the main thread through a dispatcher attached
 * to an engine. A worker task hands its result back by enqueuing an action, and a dispatch, direct
 * or through an engine frame, runs the waiting actions on the main thread. A task's exception
 * comes out of the dispatch too. Each test gets its own engine and dispatcher from the fixture.
 */
#include "platform/threading/main_thread_dispatcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine.h"

namespace {

class DispatcherTest : public ::testing::Test {
protected:
    np::Engine engine;
    np::MainThreadDispatcher dispatcher{engine, 2};
};

TEST_F(DispatcherTest, WorkersHandActionsBackToTheMainThreadAtTheNextDispatch) {
    const std::thread::id main = std::this_thread::get_id();
    std::vector<std::string> ran;
    // Atomic because the workers increment it; the plain vector needs no lock, as the actions
    // touch it on the main thread alone.
    std::atomic<int> workedOffMain{0};
    for (int i = 0; i < 20; ++i) {
        // The index is captured by value, since the loop changes it before a worker may read it.
        dispatcher.RunOnWorker([&, i] {
            if (std::this_thread::get_id() != main) ++workedOffMain;
            dispatcher.Enqueue([&, i] {
                EXPECT_EQ(std::this_thread::get_id(), main);
                ran.push_back("hop " + std::to_string(i));
            });
        });
    }
    dispatcher.Enqueue([&] { ran.push_back("queued here"); });
    EXPECT_TRUE(ran.empty()) << "nothing runs before a dispatch";
    engine.Frame(0.02);  // the engine dispatches once a frame
    EXPECT_EQ(dispatcher.dispatchCount(), 1);
    EXPECT_EQ(workedOffMain.load(), 20);
    // 20 hops plus the one action queued directly make 21, so the dispatch has to wait for
    // unfinished worker tasks before it runs the actions.
    ASSERT_EQ(ran.size(), 21u) << "every hop lands at the first dispatch, however the threads ran";
    EXPECT_EQ(std::count(ran.begin(), ran.end(), "queued here"), 1);
}

TEST_F(DispatcherTest, ActionsQueuedWhileDispatchingWaitForTheNextDispatch) {
    std::vector<int> ran;
    dispatcher.Enqueue([&] {
        ran.push_back(1);
        dispatcher.Enqueue([&] { ran.push_back(3); });
    });
    dispatcher.Enqueue([&] { ran.push_back(2); });
    dispatcher.Dispatch();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    dispatcher.Dispatch();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

// The failure is thrown before the waiting action runs, and that action stays queued for the
// second dispatch.
TEST_F(DispatcherTest, AFailedWorkerTaskIsReportedOnTheMainThreadAndLosesNoAction) {
    bool ran = false;
    dispatcher.Enqueue([&] { ran = true; });
    dispatcher.RunOnWorker([] { throw std::runtime_error("mesh had no vertices"); });
    try {
        dispatcher.Dispatch();
        FAIL() << "the failure was not reported";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("mesh had no vertices"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("main-thread dispatcher"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(ran);
    dispatcher.Dispatch();
    EXPECT_TRUE(ran) << "the queued action ran at the next dispatch";
}

TEST_F(DispatcherTest, OnlyEnqueueMayBeCalledFromAWorker) {
    std::atomic<bool> refused{false};
    std::thread other([&] {
        // Caught inside the thread, because an exception leaving a std::thread's function ends the
        // program.
        try {
            dispatcher.RunOnWorker([] {});
        } catch (const std::logic_error&) {
            refused = true;
        }
    });
    other.join();
    EXPECT_TRUE(refused.load());
    EXPECT_EQ(np::MainThreadDispatcher::Find(engine), &dispatcher);
    np::Engine another;
    EXPECT_EQ(np::MainThreadDispatcher::Find(another), nullptr);
    EXPECT_THROW(np::MainThreadDispatcher::Of(another), std::logic_error);
}

}  // namespace
