#pragma once

// How the colour and shape catalogue records appear in the event trace (by their ColorID name
// and their Identifier), for code that raises events carrying them without knowing the records
// themselves (the rewarded-video service). The records define these beside their types.
#include <nlohmann/json.hpp>

namespace NailArt {
struct NailArtData;
struct NailColorsData;
nlohmann::json ToTraceJson(const NailArtData& shape);
nlohmann::json ToTraceJson(const NailColorsData& color);
}  // namespace NailArt
