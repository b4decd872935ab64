#pragma once

#include <string>

namespace Ads {

// The gift box a "gift_box" video opens: its gift type and the level that offered it.
struct GiftBoxData {
    std::string giftType;
    long levelNumber = 0;
};

}  // namespace Ads
