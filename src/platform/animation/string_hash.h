#pragma once

#include <cstdint>
#include <string_view>

namespace np {

// The numeric id of an animation parameter or state name: 32-bit FNV-1a over the name's
// bytes, so the same name gives the same id in every controller, build and run. Game code
// turns each name into its id once and passes the id from then on.
constexpr int StringToHash(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (char c : name) {
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

}  // namespace np
