#pragma once

#include <string>

#include "game_core/vocabulary/nail_polish_color_selection.h"

namespace Enums {

// The process-wide A/B variables. Every run starts from these defaults; the remote-variable
// service (or `--ab NAME=VALUE` on the command line) overwrites them once it answers. Readers
// compare against exact values and take their otherwise-case for anything else, so values are
// stored as they come, even out of the documented range.
class AbTestingManager {
public:
    static inline int ab_customerfeedback = 1;  // never fetched
    static inline int ab_customermood = 1;      // never fetched; only logged
    static inline int ab_progression_type = 0;
    static inline std::string ab_experiment_group = "no_group";
    static inline int ab_decoration_items_min_level = 30;
    static inline NailPolishColorSelection ab_color_panel_always_visible = NailPolishColorSelection::Always;
    static inline int ab_recommend_color = 0;
    static inline int ab_recommend_shape = 0;
    static inline int ab_allow_consecutive_rv_requests = 1;
    static inline int ab_FTUE_hardcoded_shape = 1;
    static inline int ab_FTUE_hardcoded_color = 0;
    static inline int ab_camera_tilt = 0;
    static inline int ab_gift_box = 0;
    static inline int ab_default_bottle_open = 0;
    static inline int ab_three_button_upgrade_system = 0;
    static inline int ad_reward = 1;  // never fetched
    static inline bool IsValueFetchedFromServer = false;

    // Puts every variable back to its default (a new run; tests).
    static void ResetToDefaults();

    // Delivers one value as the remote-variable service would. `name` is the variable's name or
    // its remote key ("ab_color_panel_always_on", "ab_recommend_colors"). Integer variables take
    // a decimal integer; the experiment group takes any text (a non-empty group also marks the
    // values as fetched, an empty one changes nothing); IsValueFetchedFromServer takes
    // true/false/1/0. An unknown name or a bad value changes nothing and returns false with one
    // line in `error` naming the problem.
    static bool ApplyOverride(const std::string& name, const std::string& value, std::string* error);
};

}  // namespace Enums
