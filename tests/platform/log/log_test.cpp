/*
 * Checks two outlets of the log: the text that reaches stderr, which the threshold filters, and
 * the lines a LogCapture collects, which it does not. The threshold is shared by the whole
 * process, so the fixture reads it at construction and puts it back in TearDown. What a capture
 * sees depends on its scope, so several tests open and close captures in nested blocks.
 */
#include "platform/log/log.h"

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace np {
namespace {

// Restores the stderr threshold a test changed.
class LogTest : public testing::Test {
protected:
    void TearDown() override { Log::SetThreshold(saved_); }
    // Initialised while gtest builds the fixture, before the test body can change the threshold.
    LogLevel saved_ = Log::Threshold();
};

TEST_F(LogTest, StderrShowsWarningsAndErrorsByDefault) {
    EXPECT_EQ(Log::Threshold(), LogLevel::Warning);
    testing::internal::CaptureStderr();
    Log::Debug("debug chatter");
    Log::Info("info chatter");
    Log::Warning("Add Some Activities in Customer");
    Log::Error("store is gone");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "[warning] Add Some Activities in Customer\n[error] store is gone\n");
}

TEST_F(LogTest, ThresholdIsSettable) {
    struct Case {
        LogLevel threshold;
        std::string expected;
    };
    const Case cases[] = {
        {LogLevel::Debug, "[debug] d\n[info] i\n[warning] w\n[error] e\n"},
        {LogLevel::Info, "[info] i\n[warning] w\n[error] e\n"},
        {LogLevel::Error, "[error] e\n"},
    };
    for (const Case& c : cases) {
        Log::SetThreshold(c.threshold);
        testing::internal::CaptureStderr();
        Log::Debug("d");
        Log::Info("i");
        Log::Warning("w");
        Log::Error("e");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.expected);
    }
}

TEST_F(LogTest, CaptureRecordsEveryLevelWhileAliveOnly) {
    Log::Info("before");
    std::vector<LogLine> lines;
    {
        LogCapture capture;
        Log::Debug("You have missed to find any marking mesh render");
        Log::Info("level 3 started");
        Log::Warning("slow frame");
        Log::Error("could not write");
        EXPECT_TRUE(capture.Contains(LogLevel::Debug, "marking mesh"));
        EXPECT_TRUE(capture.Contains(LogLevel::Info, "level 3"));
        EXPECT_FALSE(capture.Contains(LogLevel::Warning, "level 3"));  // level must match
        EXPECT_FALSE(capture.Contains(LogLevel::Info, "before"));
        // Copied into a vector that outlives the capture, so the full comparison below still works
        // after Clear and after the capture is gone.
        lines = capture.lines();
        capture.Clear();
        EXPECT_TRUE(capture.lines().empty());
    }
    EXPECT_EQ(lines, (std::vector<LogLine>{{LogLevel::Debug, "You have missed to find any marking mesh render"},
                                          {LogLevel::Info, "level 3 started"},
                                          {LogLevel::Warning, "slow frame"},
                                          {LogLevel::Error, "could not write"}}));
    Log::Info("after");  // no capture alive: must not touch the dead one
}

TEST_F(LogTest, NestedCapturesEachSeeTheirOwnLifetime) {
    LogCapture outer;
    Log::Info("one");
    {
        LogCapture inner;
        Log::Info("two");
        EXPECT_EQ(inner.lines(), (std::vector<LogLine>{{LogLevel::Info, "two"}}));
    }
    Log::Info("three");
    // The outer capture holds "one", "two" and "three": a line sent to the inner capture must
    // reach the outer one as well.
    EXPECT_EQ(outer.lines().size(), 3u);
}

TEST_F(LogTest, LinesFromManyThreadsAreAllCapturedWhole) {
    // Keeps the 4000 info lines off stderr; the capture still has to get them.
    Log::SetThreshold(LogLevel::Error);
    LogCapture capture;
    const int threads = 8;
    const int perThread = 500;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        // t is captured by value because the loop changes it while the threads run.
        workers.emplace_back([t] {
            for (int i = 0; i < perThread; ++i) Log::Info("worker " + std::to_string(t) + " line " + std::to_string(i));
        });
    }
    for (auto& worker : workers) worker.join();
    const auto lines = capture.lines();
    ASSERT_EQ(lines.size(), static_cast<size_t>(threads * perThread));
    // next[t] is the line number expected next from worker t. Workers may interleave freely, but
    // each one's own numbers must run 0, 1, 2 and so on.
    std::vector<int> next(threads, 0);
    for (const LogLine& line : lines) {
        int t = -1;
        int i = -1;
        // Has to be an ASSERT: if parsing fails, t may still be -1 and must not index next.
        ASSERT_EQ(std::sscanf(line.text.c_str(), "worker %d line %d", &t, &i), 2) << line.text;
        ASSERT_EQ(i, next[t]++) << "lines of one thread out of order";
    }
}

}  // namespace
}  // namespace np
