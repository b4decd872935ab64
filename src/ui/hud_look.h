#pragma once

#include "platform/math/color.h"

// The interface's warm boutique palette: cream panels, blush and rose accents, mint for
// "done", gold for rewards, plum ink instead of black. Every HUD element takes its colours
// from here so the screens read as one family.
namespace UI::HudLook {

constexpr np::Color Rgb(int r, int g, int b, float a = 1.0f) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f, a};
}

inline constexpr np::Color kCream = Rgb(255, 248, 241);
inline constexpr np::Color kCreamShade = Rgb(251, 236, 231);
inline constexpr np::Color kBlush = Rgb(250, 205, 214);
inline constexpr np::Color kRose = Rgb(236, 112, 142);
inline constexpr np::Color kRoseDeep = Rgb(198, 78, 110);
inline constexpr np::Color kMint = Rgb(92, 201, 160);
inline constexpr np::Color kMintDeep = Rgb(52, 156, 120);
inline constexpr np::Color kGold = Rgb(247, 192, 72);
inline constexpr np::Color kGoldDeep = Rgb(214, 146, 38);
inline constexpr np::Color kPlum = Rgb(92, 58, 76);
inline constexpr np::Color kShadow = Rgb(120, 60, 80, 0.28f);
inline constexpr np::Color kWhite = Rgb(255, 255, 255);
inline constexpr np::Color kLockVeil = Rgb(255, 246, 240, 0.55f);

}  // namespace UI::HudLook
