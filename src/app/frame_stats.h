#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace App {

// Frame times of a run, split into simulation and rendering, for --stats.
class FrameStats {
public:
    void Record(double simulationSeconds, double renderSeconds);
    int64_t frames() const { return static_cast<int64_t>(simulation_.size()); }
    // "frames 600, 1234.5 fps; simulation p50 0.21 ms p95 ... ; rendering ..."
    std::string Summary(double wallSeconds) const;
    static double Percentile(std::vector<double> values, double p);

private:
    std::vector<double> simulation_;
    std::vector<double> render_;
};

}  // namespace App
