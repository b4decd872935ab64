#pragma once

#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "platform/math/color.h"

namespace np {

// A polish tone in the event trace (OnPaintColorChanged carries one), written the way the
// content files write colours: "#RRGGBB", or "#RRGGBBAA" when it is not opaque.
inline nlohmann::json ToTraceJson(const Color& c) {
    auto byte = [](float v) { return static_cast<int>(std::lround((v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v) * 255.0f)); };
    char text[10];
    if (byte(c.a) == 255) {
        std::snprintf(text, sizeof text, "#%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
    } else {
        std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    }
    return std::string(text);
}

}  // namespace np
