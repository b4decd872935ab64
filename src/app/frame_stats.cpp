/*
 * Turns per-frame durations into percentiles without keeping the samples. Each duration is rounded
 * to microseconds and counted in one bucket; a percentile walks the counts in rising order and
 * converts the bucket it stops in back to a time. The two bucket conversions are inverses and have
 * to change together. The exact smallest and largest durations are kept beside the counts to bound
 * the estimate.
 */
#include "app/frame_stats.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>

namespace App {

int DurationHistogram::BucketOf(std::int64_t micros) {
    // Negative input lands in bucket 0, so the result is a valid index for any value.
    if (micros < kLinearMicros) return static_cast<int>(std::max<std::int64_t>(micros, 0));
    const auto value = static_cast<std::uint64_t>(micros);
    // Octave 0 holds [1024, 2048) us, each octave twice as wide as the one before.
    const int octave = std::bit_width(value) - 1 - 10;
    if (octave >= kOctaves) return kBuckets - 1;
    const std::uint64_t octaveStart = std::uint64_t{1} << (10 + octave);
    // 40000 us has octave 5, which starts at 32768; the offset 7232 >> 6 gives sub 113, so bucket
    // 1024 + 5 * 512 + 113 = 3697.
    const int sub = static_cast<int>((value - octaveStart) >> (octave + 1));
    return static_cast<int>(kLinearMicros) + octave * kSubBuckets + sub;
}

// Durations are rounded to whole microseconds; a bucket of the octaves holds `width` of them.
double DurationHistogram::BucketMiddleMicros(int bucket) {
    if (bucket < kLinearMicros) return bucket;
    const int octave = (bucket - static_cast<int>(kLinearMicros)) / kSubBuckets;
    const int sub = (bucket - static_cast<int>(kLinearMicros)) % kSubBuckets;
    const double width = std::ldexp(1.0, octave + 1);
    // The mean of the whole values held: bucket 3697 covers 40000 to 40063 and gives 40031.5.
    return std::ldexp(1.0, 10 + octave) + sub * width - 0.5 + width / 2.0;
}

void DurationHistogram::Add(double seconds) {
    if (!(seconds >= 0.0)) seconds = 0.0;  // a clock that stepped back (or NaN) counts as no time
    // The cap keeps llround in range even for infinity; the extremes below take the uncapped
    // value.
    const double micros = std::min(seconds * 1e6, 9e15);
    ++counts_[static_cast<size_t>(BucketOf(std::llround(micros)))];
    // The first sample replaces the initial 0.0, which would otherwise remain the minimum.
    minSeconds_ = count_ == 0 ? seconds : std::min(minSeconds_, seconds);
    maxSeconds_ = count_ == 0 ? seconds : std::max(maxSeconds_, seconds);
    ++count_;
}

double DurationHistogram::Percentile(double p) const {
    if (count_ == 0) return 0.0;
    // With ten samples p50 is rank 5 and p95 is 9.5, rounded up to 10; p0 is raised to rank 1.
    const double rank = std::clamp(std::ceil(p / 100.0 * static_cast<double>(count_)), 1.0,
                                   static_cast<double>(count_));
    const auto wanted = static_cast<std::uint64_t>(rank);
    if (wanted == static_cast<std::uint64_t>(count_)) return maxSeconds_;  // the slowest is kept exactly
    std::uint64_t seen = 0;
    for (int bucket = 0; bucket < kBuckets; ++bucket) {
        seen += counts_[static_cast<size_t>(bucket)];
        if (seen >= wanted) return std::clamp(BucketMiddleMicros(bucket) * 1e-6, minSeconds_, maxSeconds_);
    }
    return maxSeconds_;
}

void FrameStats::Record(double simulationSeconds, double renderSeconds) {
    simulation_.Add(simulationSeconds);
    render_.Add(renderSeconds);
}

std::string FrameStats::Summary(double wallSeconds) const {
    const double fps = wallSeconds > 0.0 ? static_cast<double>(frames()) / wallSeconds : 0.0;
    char line[512];
    auto ms = [](double s) { return s * 1000.0; };
    std::snprintf(line, sizeof line,
                  "frames %lld, %.1f fps; simulation p50 %.3f ms p95 %.3f ms p99 %.3f ms; "
                  "rendering p50 %.3f ms p95 %.3f ms p99 %.3f ms",
                  static_cast<long long>(frames()), fps, ms(simulation_.Percentile(50)),
                  ms(simulation_.Percentile(95)), ms(simulation_.Percentile(99)), ms(render_.Percentile(50)),
                  ms(render_.Percentile(95)), ms(render_.Percentile(99)));
    return line;
}

}  // namespace App
