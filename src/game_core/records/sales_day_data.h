#pragma once

#include <cstddef>
#include <vector>

#include "game_core/records/sale_day.h"

namespace GameLoop {

// The authored sales days, in day order. The last authored day's number is the base from which
// generated days are counted.
struct SalesDayData {
    std::vector<SaleDay> salesDays;

    // Authoring aid: the day at position i (from 0) is day i + 1.
    void UpdateIdentifiersFromAssetName() {
        for (std::size_t i = 0; i < salesDays.size(); ++i) salesDays[i].saleDay = static_cast<int>(i) + 1;
    }
};

}  // namespace GameLoop
