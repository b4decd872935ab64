#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace App {

// A bounded record of how long frames took: a histogram of durations, exact to the
// microsecond below a millisecond and within 1/512 of the value above it (64 us at 40 ms),
// so a run of any length keeps the same 100 kilobytes and still gives percentiles far finer
// than a millisecond. Durations past about 71 minutes count in the last bucket.
class DurationHistogram {
public:
    void Add(double seconds);
    std::int64_t count() const { return count_; }
    // Nearest rank: the smallest recorded duration with at least p percent of the durations
    // at or below it, as the middle of its bucket (kept within the smallest and largest seen;
    // p100 is the largest itself).
    // 0 when nothing was recorded.
    double Percentile(double p) const;

    // Exact microseconds below this; above it each doubling is split into kSubBuckets.
    static constexpr std::int64_t kLinearMicros = 1024;
    static constexpr int kSubBuckets = 512;
    static constexpr int kOctaves = 22;
    static constexpr int kBuckets = static_cast<int>(kLinearMicros) + kOctaves * kSubBuckets;

private:
    static int BucketOf(std::int64_t micros);
    static double BucketMiddleMicros(int bucket);

    std::vector<std::uint64_t> counts_ = std::vector<std::uint64_t>(kBuckets, 0);  // allocated once
    std::int64_t count_ = 0;
    double minSeconds_ = 0.0;
    double maxSeconds_ = 0.0;
};

// Frame times of a run, split into simulation and rendering, for --stats. Its size does not
// grow with the length of the run.
class FrameStats {
public:
    void Record(double simulationSeconds, double renderSeconds);
    std::int64_t frames() const { return simulation_.count(); }
    const DurationHistogram& simulation() const { return simulation_; }
    const DurationHistogram& rendering() const { return render_; }
    // "frames 600, 1234.5 fps; simulation p50 0.21 ms p95 ... ; rendering ..."
    std::string Summary(double wallSeconds) const;

private:
    DurationHistogram simulation_;
    DurationHistogram render_;
};

}  // namespace App
