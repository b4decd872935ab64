#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace Enums {

// Every key of the preference store. Per-item records (colours, shapes, tools, upgradable items)
// live under their item's identifier and are not listed here.
namespace PrefKeys {
inline constexpr const char* Level = "Level";  // progress record as JSON text {"currentLevel":N}
inline constexpr const char* Coins = "coins";
inline constexpr const char* Tips = "tips";
inline constexpr const char* SaleDay = "SaleDay";
inline constexpr const char* FirstSale = "FirstSale";
inline constexpr const char* LastSale = "LastSale";  // 0: no generated sales day yet
inline constexpr const char* TotalCustomers = "TotalCustomers";
inline constexpr const char* LastForcedRvLevel = "last_forced_rv_level";
inline constexpr const char* ConsecutiveLevelsPlayed = "consecutive_levels_played";
inline constexpr const char* UsedUnlockedNailShape = "used_unlocked_nail_shape";
inline constexpr const char* UsedUnlockedNailPolishColor = "used_unlocked_nail_polish_color";
inline constexpr const char* FirstNailPolishLevel = "first_nail_polish_level";
inline constexpr const char* WatchRewarded = "watch_rewarded";
inline constexpr const char* MusicSound = "music_sound";
inline constexpr const char* SfxSound = "sfx_sound";
inline constexpr const char* Vibrate = "vibrate";
inline constexpr const char* Consent = "Consent";
inline constexpr const char* AnalyticsToggle = "AnalyticsToggle";
inline constexpr const char* AdsToggle = "AdsToggle";
inline constexpr const char* ShowRateUs = "show_rate_us";  // present once the rate-us screen was shown
inline constexpr const char* AppVersion = "app_version";
inline constexpr const char* DateInitialized = "DateInitialized";
inline constexpr const char* FTUE = "FTUE";
inline constexpr const char* UpgradesCount = "upgrades_count";
inline constexpr const char* CurrentUpgradableItems = "current_upgradable_items";
// Followed by the offer's position (0, 1, ...): the offered item's index in the full item list.
inline constexpr const char* CurrentUpgradableItemPrefix = "current_upgradable_items_";

inline std::string CurrentUpgradableItemKey(int position) {
    return CurrentUpgradableItemPrefix + std::to_string(position);
}
}  // namespace PrefKeys

enum class PrefKind { Int, Float, Text };

// One key with its value type and the value readers assume while the key is absent.
struct PrefKeyInfo {
    std::string_view key;
    PrefKind kind = PrefKind::Int;
    bool hasDefault = false;
    int intDefault = 0;
    std::string_view textDefault;
};

inline constexpr std::array<PrefKeyInfo, 25> kPrefKeys{{
    {PrefKeys::Level, PrefKind::Text, false, 0, ""},
    {PrefKeys::Coins, PrefKind::Int, true, 0, ""},
    {PrefKeys::Tips, PrefKind::Int, true, 0, ""},
    {PrefKeys::SaleDay, PrefKind::Int, true, 0, ""},
    {PrefKeys::FirstSale, PrefKind::Int, true, 0, ""},
    {PrefKeys::LastSale, PrefKind::Int, true, 0, ""},
    {PrefKeys::TotalCustomers, PrefKind::Int, true, 5, ""},
    {PrefKeys::LastForcedRvLevel, PrefKind::Int, true, 0, ""},
    {PrefKeys::ConsecutiveLevelsPlayed, PrefKind::Int, true, 0, ""},
    {PrefKeys::UsedUnlockedNailShape, PrefKind::Int, true, 0, ""},
    {PrefKeys::UsedUnlockedNailPolishColor, PrefKind::Int, true, 0, ""},
    {PrefKeys::FirstNailPolishLevel, PrefKind::Int, true, 0, ""},
    {PrefKeys::WatchRewarded, PrefKind::Int, true, 0, ""},
    {PrefKeys::MusicSound, PrefKind::Int, true, 1, ""},
    {PrefKeys::SfxSound, PrefKind::Int, true, 1, ""},
    {PrefKeys::Vibrate, PrefKind::Int, true, 1, ""},
    {PrefKeys::Consent, PrefKind::Int, true, 0, ""},
    {PrefKeys::AnalyticsToggle, PrefKind::Int, true, 1, ""},
    {PrefKeys::AdsToggle, PrefKind::Int, true, 1, ""},
    {PrefKeys::ShowRateUs, PrefKind::Int, false, 0, ""},
    {PrefKeys::AppVersion, PrefKind::Text, true, 0, ""},
    {PrefKeys::DateInitialized, PrefKind::Text, false, 0, ""},
    {PrefKeys::FTUE, PrefKind::Int, true, 0, ""},
    {PrefKeys::UpgradesCount, PrefKind::Int, true, 0, ""},
    {PrefKeys::CurrentUpgradableItems, PrefKind::Int, false, 0, ""},
}};

// The keys that have a default, {key, kind, default}, in table order.
inline constexpr std::size_t kPrefDefaultCount =
    static_cast<std::size_t>(std::count_if(kPrefKeys.begin(), kPrefKeys.end(),
                                           [](const PrefKeyInfo& info) { return info.hasDefault; }));

inline constexpr std::array<PrefKeyInfo, kPrefDefaultCount> kPrefDefaults = [] {
    std::array<PrefKeyInfo, kPrefDefaultCount> out{};
    std::size_t i = 0;
    for (const auto& info : kPrefKeys)
        if (info.hasDefault) out[i++] = info;
    return out;
}();

// The table row of a key, or nullptr for a key the game does not know.
constexpr const PrefKeyInfo* FindPrefKey(std::string_view key) {
    for (const auto& info : kPrefKeys)
        if (info.key == key) return &info;
    return nullptr;
}

}  // namespace Enums
