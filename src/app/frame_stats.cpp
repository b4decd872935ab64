/*
 * Collects two durations in seconds per frame and condenses them into one line of percentiles in
 * milliseconds. The two lists grow together, so the length of either is the frame count.
 */
#include "app/frame_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace App {

void FrameStats::Record(double simulationSeconds, double renderSeconds) {
    simulation_.push_back(simulationSeconds);
    render_.push_back(renderSeconds);
}

// Takes the values by copy because it sorts them; the recorded lists keep their frame order.
double FrameStats::Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    // Nearest rank: the smallest value with at least p percent of the values at or below it.
    const double rank = std::ceil(p / 100.0 * static_cast<double>(values.size()));
    // For ten values p 95 gives 9.5, rounded up to rank 10 and so index 9. The clamp lifts rank 0,
    // from p 0, to the first value.
    const size_t index = static_cast<size_t>(std::clamp(rank, 1.0, static_cast<double>(values.size()))) - 1;
    return values[index];
}

std::string FrameStats::Summary(double wallSeconds) const {
    const double fps = wallSeconds > 0.0 ? static_cast<double>(frames()) / wallSeconds : 0.0;
    char line[512];
    auto ms = [](double s) { return s * 1000.0; };
    std::snprintf(line, sizeof line,
                  "frames %lld, %.1f fps; simulation p50 %.3f ms p95 %.3f ms p99 %.3f ms; "
                  "rendering p50 %.3f ms p95 %.3f ms p99 %.3f ms",
                  static_cast<long long>(frames()), fps, ms(Percentile(simulation_, 50)),
                  ms(Percentile(simulation_, 95)), ms(Percentile(simulation_, 99)), ms(Percentile(render_, 50)),
                  ms(Percentile(render_, 95)), ms(Percentile(render_, 99)));
    return line;
}

}  // namespace App
