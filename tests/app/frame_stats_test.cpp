#include "app/frame_stats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

using App::DurationHistogram;
using App::FrameStats;

// The nearest-rank percentile of the exact values, as --stats printed it when every frame was kept.
double ExactPercentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const double rank = std::ceil(p / 100.0 * static_cast<double>(values.size()));
    const auto index = static_cast<size_t>(std::clamp(rank, 1.0, static_cast<double>(values.size()))) - 1;
    return values[index];
}

// Frame times as runs produce them: mostly quick, with a tail of slow frames, some far off.
struct Distribution {
    const char* name;
    std::vector<double> (*make)(std::mt19937&);
};

std::vector<double> HeadlessSimulation(std::mt19937& rng) {
    std::lognormal_distribution<double> d(std::log(0.15e-3), 0.4);
    std::vector<double> v(20000);
    for (double& x : v) x = d(rng);
    return v;
}

std::vector<double> WindowRendering(std::mt19937& rng) {
    std::normal_distribution<double> usual(8.5e-3, 1.5e-3);
    std::uniform_real_distribution<double> slow(18e-3, 47e-3);
    std::uniform_int_distribution<int> pick(0, 99);
    std::vector<double> v(6400);
    for (double& x : v) x = pick(rng) < 4 ? slow(rng) : std::max(0.0, usual(rng));
    return v;
}

std::vector<double> MostlyNothingSomeShots(std::mt19937& rng) {
    // Headless with --screenshot: only every 30th frame renders, and takes 20 ms or so.
    std::uniform_real_distribution<double> shot(15e-3, 30e-3);
    std::vector<double> v(6000, 0.0);
    for (size_t i = 0; i < v.size(); i += 30) v[i] = shot(rng);
    return v;
}

std::vector<double> LongStalls(std::mt19937& rng) {
    // A machine under load: a few frames of seconds, one of an hour and a half.
    std::uniform_real_distribution<double> d(1e-3, 3.0);
    std::vector<double> v(500);
    for (double& x : v) x = d(rng);
    v[17] = 5400.0;
    return v;
}

TEST(AppFrameStats, PercentilesMatchTheExactOnesWithinAFractionOfAMillisecond) {
    const Distribution cases[] = {{"headless simulation", HeadlessSimulation},
                                  {"window rendering", WindowRendering},
                                  {"mostly nothing, some shots", MostlyNothingSomeShots},
                                  {"long stalls", LongStalls}};
    std::mt19937 rng(11);
    for (const Distribution& c : cases) {
        const std::vector<double> values = c.make(rng);
        DurationHistogram histogram;
        for (double v : values) histogram.Add(v);
        ASSERT_EQ(histogram.count(), static_cast<std::int64_t>(values.size())) << c.name;
        for (double p : {0.0, 1.0, 50.0, 95.0, 99.0, 100.0}) {
            const double exact = ExactPercentile(values, p);
            // Exact to a microsecond below a millisecond, within 1/512 of the value above it.
            const double allowed = std::max(1e-6, exact / 512.0);
            EXPECT_NEAR(histogram.Percentile(p), exact, allowed) << c.name << ", p" << p;
            if (exact < 0.064) {  // any frame time that matters: better than an eighth of a millisecond
                EXPECT_LT(std::abs(histogram.Percentile(p) - exact), 0.125e-3) << c.name << ", p" << p;
            }
        }
    }
}

TEST(AppFrameStats, SplitsSimulationFromRenderingAndSaysSoInTheSummary) {
    FrameStats stats;
    EXPECT_EQ(stats.Summary(1.0),
              "frames 0, 0.0 fps; simulation p50 0.000 ms p95 0.000 ms p99 0.000 ms; "
              "rendering p50 0.000 ms p95 0.000 ms p99 0.000 ms");
    // 100 frames: simulation 1..100 us, rendering 5..500 us, then one slow frame of each.
    for (int i = 1; i <= 100; ++i) stats.Record(i * 1e-6, i * 5e-6);
    EXPECT_EQ(stats.frames(), 100);
    EXPECT_EQ(stats.Summary(2.0),
              "frames 100, 50.0 fps; simulation p50 0.050 ms p95 0.095 ms p99 0.099 ms; "
              "rendering p50 0.250 ms p95 0.475 ms p99 0.495 ms");
    stats.Record(0.5, 0.040);
    EXPECT_EQ(stats.simulation().Percentile(100), 0.5);
    EXPECT_EQ(stats.rendering().Percentile(100), 0.040);
    EXPECT_NEAR(stats.rendering().Percentile(99), 500e-6, 1e-6) << "the 100th of 101";
}

TEST(AppFrameStats, ClockOddities) {
    DurationHistogram histogram;
    EXPECT_EQ(histogram.Percentile(50), 0.0) << "nothing recorded";
    histogram.Add(-0.002);  // a clock that stepped back
    histogram.Add(std::nan(""));
    histogram.Add(1e300);  // a frame that never ended: counts at the top, prints as seen
    EXPECT_EQ(histogram.count(), 3);
    EXPECT_EQ(histogram.Percentile(50), 0.0);
    EXPECT_EQ(histogram.Percentile(100), 1e300);
}

TEST(AppFrameStats, AMillionFramesCountInTheSameBuckets) {
    DurationHistogram histogram;
    for (int i = 0; i < 1'000'000; ++i) histogram.Add((i % 1000) * 1e-5);  // 0 .. 9.99 ms
    EXPECT_EQ(histogram.count(), 1'000'000);
    EXPECT_NEAR(histogram.Percentile(50), 499e-5, 499e-5 / 512);
    EXPECT_NEAR(histogram.Percentile(99), 989e-5, 989e-5 / 512);
}

}  // namespace
