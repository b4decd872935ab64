#pragma once

#include <algorithm>
#include <limits>

namespace Enums {

// The numbers the game keeps in the store (customer numbers, sales days, coins, tips, counters)
// come back from a file anyone can edit, so they are read into the range the game counts in:
// 0 to a billion. Play never gets near the top, and a day of customers ahead or a tip added on
// top of it stays far inside an int. Sums saturate at the ends of int all the same, so no
// value can make the arithmetic overflow.
inline constexpr int kMostStoredCount = 1'000'000'000;

// `value` read from the store, brought into [lowest, kMostStoredCount].
constexpr int StoredCount(int value, int lowest = 0) { return std::clamp(value, lowest, kMostStoredCount); }

// a + b, held at the ends of int rather than wrapping.
constexpr int SaturatingAdd(int a, int b) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    if (b > 0 && a > kMax - b) return kMax;
    if (b < 0 && a < kMin - b) return kMin;
    return a + b;
}

// a - b, held at the ends of int rather than wrapping.
constexpr int SaturatingSub(int a, int b) {
    if (b == std::numeric_limits<int>::min()) return a >= 0 ? std::numeric_limits<int>::max() : a - b;
    return SaturatingAdd(a, -b);
}

}  // namespace Enums
