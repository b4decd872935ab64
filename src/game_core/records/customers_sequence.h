#pragma once

#include <string>
#include <vector>

#include "game_core/records/customer_data.h"

namespace GameLoop {

// An ordered customer list: entry i (from 0) is customer number i + 1.
struct CustomersSequence {
    std::string assetName;
    std::vector<CustomerData*> AllCustomersInSequence;
};

}  // namespace GameLoop
