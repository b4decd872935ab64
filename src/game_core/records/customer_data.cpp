/*
 * Answers lookups among a customer's requested tools and keeps the record's derived fields in step
 * with their sources.
 */
#include "game_core/records/customer_data.h"

#include <charconv>

namespace GameLoop {

bool CustomerData::HasToolDataNamed(const std::string& name) const {
    for (const ToolData* tool : CustomerToolRequests)
        if (tool && tool->assetName == name) return true;
    return false;
}

void CustomerData::SetLevelType(Enums::LevelType type) {
    levelType = type;
    isNailArtLevel = (type == Enums::LevelType::NailArt);
}

void CustomerData::UpdateOrderFromAssetName() {
    int number = 0;
    const char* begin = assetName.data();
    const char* end = begin + assetName.size();
    auto [last, ec] = std::from_chars(begin, end, number);
    // The whole name must parse: "12" gives 12, while "12b" or an empty name changes nothing.
    if (ec == std::errc() && last == end && begin != end) CustomerOrderOfAppearance = number;
}

}  // namespace GameLoop
