/*
 * Sets the A/B variables to their defaults and changes single ones from text. A table ties each
 * variable's name, and its remote key if it has one, to a kind that decides how the text is parsed
 * and where the value goes. ApplyOverride finds the entry, parses by kind and stores the result,
 * or reports an error and changes nothing. ResetToDefaults does not use the table, so a new
 * variable has to be added in both places.
 */
#include "game_core/vocabulary/ab_testing_manager.h"

#include <array>
#include <cctype>
#include <charconv>
#include <string_view>

namespace Enums {
namespace {

// ColorPanel takes an integer as Int does, but its variable is an enum that an int pointer cannot
// reach. Text and Bool each stand for one fixed variable in ApplyOverride, so a second variable of
// either kind needs a change there as well.
enum class VarKind { Int, ColorPanel, Text, Bool };

struct VarInfo {
    std::string_view name;
    std::string_view remoteKey;  // empty: not fetched, reachable only by its name
    VarKind kind;
    // Set for the Int kind only. ApplyOverride writes through it directly, so each Int entry must
    // name its variable.
    int* intTarget = nullptr;
};

using M = AbTestingManager;

const std::array<VarInfo, 17>& Variables() {
    // Built on the first call and kept from then on, so pointers to its entries stay valid. The
    // array size has to grow with each new entry.
    static const std::array<VarInfo, 17> vars{{
        {"ab_customerfeedback", "", VarKind::Int, &M::ab_customerfeedback},
        {"ab_customermood", "", VarKind::Int, &M::ab_customermood},
        {"ab_progression_type", "ab_progression_type", VarKind::Int, &M::ab_progression_type},
        {"ab_experiment_group", "ab_experiment_group", VarKind::Text},
        {"ab_decoration_items_min_level", "ab_decoration_items_min_level", VarKind::Int,
         &M::ab_decoration_items_min_level},
        {"ab_color_panel_always_visible", "ab_color_panel_always_on", VarKind::ColorPanel},
        {"ab_recommend_color", "ab_recommend_colors", VarKind::Int, &M::ab_recommend_color},
        {"ab_recommend_shape", "ab_recommend_shape", VarKind::Int, &M::ab_recommend_shape},
        {"ab_allow_consecutive_rv_requests", "ab_allow_consecutive_rv_requests", VarKind::Int,
         &M::ab_allow_consecutive_rv_requests},
        {"ab_FTUE_hardcoded_shape", "ab_FTUE_hardcoded_shape", VarKind::Int, &M::ab_FTUE_hardcoded_shape},
        {"ab_FTUE_hardcoded_color", "ab_FTUE_hardcoded_color", VarKind::Int, &M::ab_FTUE_hardcoded_color},
        {"ab_camera_tilt", "ab_camera_tilt", VarKind::Int, &M::ab_camera_tilt},
        {"ab_gift_box", "ab_gift_box", VarKind::Int, &M::ab_gift_box},
        {"ab_default_bottle_open", "ab_default_bottle_open", VarKind::Int, &M::ab_default_bottle_open},
        {"ab_three_button_upgrade_system", "ab_three_button_upgrade_system", VarKind::Int,
         &M::ab_three_button_upgrade_system},
        {"ad_reward", "", VarKind::Int, &M::ad_reward},
        {"IsValueFetchedFromServer", "", VarKind::Bool},
    }};
    return vars;
}

// Matches either name exactly, including case: "ab_color_panel_always_on" finds
// ab_color_panel_always_visible. The test for an empty key keeps an empty name from matching the
// variables that have no remote key.
const VarInfo* FindVariable(std::string_view name) {
    for (const auto& var : Variables())
        if (var.name == name || (!var.remoteKey.empty() && var.remoteKey == name)) return &var;
    return nullptr;
}

// A decimal integer, optionally signed and surrounded by blanks, that fits an int.
bool ParseDecimal(std::string_view text, int& out) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    // std::from_chars accepts a leading minus but not a plus, so the plus is removed here and "+5"
    // reads as 5.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both tests are needed: "7x" parses as 7 but stops before the end, and a number too large for
    // an int sets the error code. `out` is written only after both pass.
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    out = value;
    return true;
}

void SetError(std::string* error, std::string message) {
    if (error) *error = std::move(message);
}

// Names the variable as the caller wrote it, with its own name when a remote key was used.
std::string Describe(const VarInfo& var, const std::string& asWritten) {
    std::string text = "A/B variable " + asWritten;
    // For the key ab_recommend_colors the text becomes "A/B variable ab_recommend_colors
    // (ab_recommend_color)".
    if (asWritten != var.name) text += " (" + std::string(var.name) + ")";
    return text;
}

}  // namespace

void AbTestingManager::ResetToDefaults() {
    ab_customerfeedback = 1;
    ab_customermood = 1;
    ab_progression_type = 0;
    ab_experiment_group = "no_group";
    ab_decoration_items_min_level = 30;
    ab_color_panel_always_visible = NailPolishColorSelection::Always;
    ab_recommend_color = 0;
    ab_recommend_shape = 0;
    ab_allow_consecutive_rv_requests = 1;
    ab_FTUE_hardcoded_shape = 1;
    ab_FTUE_hardcoded_color = 0;
    ab_camera_tilt = 0;
    ab_gift_box = 0;
    ab_default_bottle_open = 0;
    ab_three_button_upgrade_system = 0;
    ad_reward = 1;
    // Cleared along with the values, because an experiment group applied earlier may have set it.
    IsValueFetchedFromServer = false;
}

bool AbTestingManager::ApplyOverride(const std::string& name, const std::string& value, std::string* error) {
    const VarInfo* var = FindVariable(name);
    if (!var) {
        SetError(error, "unknown A/B variable \"" + name + "\"");
        return false;
    }
    switch (var->kind) {
        case VarKind::Int:
        case VarKind::ColorPanel: {
            int parsed = 0;
            if (!ParseDecimal(value, parsed)) {
                SetError(error, Describe(*var, name) + " needs a decimal integer, got \"" + value + "\"");
                return false;
            }
            if (var->kind == VarKind::Int)
                *var->intTarget = parsed;
            else
                ab_color_panel_always_visible = static_cast<NailPolishColorSelection>(parsed);
            return true;
        }
        case VarKind::Text:
            // Like the remote service: an empty group is "no answer" and keeps the current one.
            if (!value.empty()) {
                // Accepting a group also marks the values as fetched, which the integer overrides
                // above do not do.
                ab_experiment_group = value;
                IsValueFetchedFromServer = true;
            }
            return true;
        case VarKind::Bool:
            // The text is compared as it stands, without trimming: " 1" is refused here although
            // an integer variable takes it.
            if (value == "true" || value == "1") {
                IsValueFetchedFromServer = true;
            } else if (value == "false" || value == "0") {
                IsValueFetchedFromServer = false;
            } else {
                SetError(error, Describe(*var, name) + " needs true or false, got \"" + value + "\"");
                return false;
            }
            return true;
    }
    // Each of the four kinds returns inside the switch, so this only gives the function a result
    // for any other value.
    return false;
}

}  // namespace Enums
