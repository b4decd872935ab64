#include "platform/render/procedural/recipe_json.h"

#include <algorithm>
#include <cmath>

namespace np {

// With detail 0.5, min 3 and floor 8, a count of 24 becomes 12 and a count of 10 becomes 8, while
// a count of 6 stays 6 because it is already under the floor.
int ParamReader::Divisions(std::string_view key, int fallback, int min, int max, int floor) {
    const int n = Int(key, fallback, min, max);
    if (detail_ >= 1.0f) return n;
    // Never more than n: each term is at most n.
    const int coarse = std::max({min, std::min(n, floor), static_cast<int>(std::lround(static_cast<float>(n) * detail_))});
    // Stays set once any field has been reduced, so it describes the whole reader and not the last
    // call.
    coarsened_ = coarsened_ || coarse < n;
    return coarse;
}

}  // namespace np
