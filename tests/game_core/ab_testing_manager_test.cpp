/*
 * Checks how named text overrides change the static A/B settings, and that a reset undoes them.
 * Each test starts from the defaults, sends name and value pairs through ApplyOverride and reads
 * the static variables back. One helper lists every default and serves twice: it proves that a
 * reset is complete and that a rejected override left nothing behind. As the settings are shared
 * by the whole process, the fixture resets them on both sides of a test, and the table loops reset
 * them before each case.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game_core/vocabulary/ab_testing_manager.h"

namespace {

using Enums::AbTestingManager;
using Enums::NailPolishColorSelection;

// Resetting before protects a test from values left by earlier ones; resetting after keeps its own
// changes from reaching later ones.
class AbTestingManagerTest : public ::testing::Test {
protected:
    void SetUp() override { AbTestingManager::ResetToDefaults(); }
    void TearDown() override { AbTestingManager::ResetToDefaults(); }
};

// Read as a plain int because the setting may hold numbers with no enumerator, such as 7 or -3.
int PanelValue() { return static_cast<int>(AbTestingManager::ab_color_panel_always_visible); }

// A setting missing from this list could change without the reset and rejection tests noticing, so
// a new variable needs a line here. The checks are non-fatal, so one call reports every setting
// that is off.
void ExpectDefaults() {
    using M = AbTestingManager;
    EXPECT_EQ(M::ab_customerfeedback, 1);
    EXPECT_EQ(M::ab_customermood, 1);
    EXPECT_EQ(M::ab_progression_type, 0);
    EXPECT_EQ(M::ab_experiment_group, "no_group");
    EXPECT_EQ(M::ab_decoration_items_min_level, 30);
    EXPECT_EQ(M::ab_color_panel_always_visible, NailPolishColorSelection::Always);
    EXPECT_EQ(M::ab_recommend_color, 0);
    EXPECT_EQ(M::ab_recommend_shape, 0);
    EXPECT_EQ(M::ab_allow_consecutive_rv_requests, 1);
    EXPECT_EQ(M::ab_FTUE_hardcoded_shape, 1);
    EXPECT_EQ(M::ab_FTUE_hardcoded_color, 0);
    EXPECT_EQ(M::ab_camera_tilt, 0);
    EXPECT_EQ(M::ab_gift_box, 0);
    EXPECT_EQ(M::ab_default_bottle_open, 0);
    EXPECT_EQ(M::ab_three_button_upgrade_system, 0);
    EXPECT_EQ(M::ad_reward, 1);
    EXPECT_FALSE(M::IsValueFetchedFromServer);
}

TEST_F(AbTestingManagerTest, DefaultsAndReset) {
    ExpectDefaults();
    // Change every variable through the override path, then reset.
    const std::vector<std::pair<std::string, std::string>> all{
        {"ab_customerfeedback", "0"},  {"ab_customermood", "0"},
        {"ab_progression_type", "1"},  {"ab_experiment_group", "group_b"},
        {"ab_decoration_items_min_level", "5"}, {"ab_color_panel_always_on", "2"},
        {"ab_recommend_colors", "1"},  {"ab_recommend_shape", "1"},
        {"ab_allow_consecutive_rv_requests", "0"}, {"ab_FTUE_hardcoded_shape", "0"},
        {"ab_FTUE_hardcoded_color", "1"}, {"ab_camera_tilt", "1"},
        {"ab_gift_box", "1"},          {"ab_default_bottle_open", "1"},
        {"ab_three_button_upgrade_system", "1"}, {"ad_reward", "0"},
    };
    // Stops at the first override that is refused, since the reset check afterwards means little
    // unless the settings were really changed.
    for (const auto& [name, value] : all) {
        std::string error;
        ASSERT_TRUE(AbTestingManager::ApplyOverride(name, value, &error)) << name << ": " << error;
    }
    // Makes sure the overrides took hold before the reset. The fetched flag has no entry in the
    // list above; it turns true through ab_experiment_group.
    EXPECT_EQ(AbTestingManager::ab_three_button_upgrade_system, 1);
    EXPECT_TRUE(AbTestingManager::IsValueFetchedFromServer);
    AbTestingManager::ResetToDefaults();
    ExpectDefaults();
}

TEST_F(AbTestingManagerTest, AcceptedOverrides) {
    // The predicate reads the static settings when it is called, so it sees the state after its
    // own override and not the state when the table was built.
    struct Case {
        const char* name;
        const char* value;
        std::function<bool()> holds;
    };
    using M = AbTestingManager;
    const std::vector<Case> cases{
        // Remote keys that differ from the variable names.
        {"ab_color_panel_always_on", "0", [] { return M::ab_color_panel_always_visible == NailPolishColorSelection::Once; }},
        {"ab_recommend_colors", "1", [] { return M::ab_recommend_color == 1; }},
        // The variable names work too.
        {"ab_color_panel_always_visible", "2", [] { return PanelValue() == 2; }},
        {"ab_recommend_color", "1", [] { return M::ab_recommend_color == 1; }},
        // Out-of-range values are stored as they come.
        {"ab_color_panel_always_on", "7", [] { return PanelValue() == 7; }},
        {"ab_color_panel_always_visible", "-3", [] { return PanelValue() == -3; }},
        {"ab_progression_type", "5", [] { return M::ab_progression_type == 5; }},
        // Decimal integers with sign and blanks.
        {"ab_decoration_items_min_level", " +12 ", [] { return M::ab_decoration_items_min_level == 12; }},
        {"ab_gift_box", "-1", [] { return M::ab_gift_box == -1; }},
        // Never fetched, but reachable by name for testing.
        {"ad_reward", "0", [] { return M::ad_reward == 0; }},
        {"ab_customerfeedback", "0", [] { return M::ab_customerfeedback == 0; }},
        // Text variable: any text; a non-empty group marks the values as fetched.
        {"ab_experiment_group", "group b=1", [] {
             return M::ab_experiment_group == "group b=1" && M::IsValueFetchedFromServer;
         }},
        {"ab_experiment_group", "", [] { return M::ab_experiment_group == "no_group" && !M::IsValueFetchedFromServer; }},
        {"IsValueFetchedFromServer", "true", [] { return M::IsValueFetchedFromServer; }},
    };
    for (const auto& c : cases) {
        // Starting each case from the defaults keeps, for example, a fetched flag raised by one
        // group name from satisfying a later case.
        AbTestingManager::ResetToDefaults();
        // The marker text shows that a successful call leaves the caller's string alone and does
        // not even clear it.
        std::string error = "untouched";
        EXPECT_TRUE(AbTestingManager::ApplyOverride(c.name, c.value, &error)) << c.name << "=" << c.value;
        EXPECT_TRUE(c.holds()) << c.name << "=" << c.value;
        EXPECT_EQ(error, "untouched") << "no error on success";
    }
}

// A value must be wholly a decimal integer that fits the variable: 1.5 and 1x fail on their tails,
// 99999999999 is beyond a 32-bit int, and an enumerator's name is not accepted for its number.
TEST_F(AbTestingManagerTest, RejectedOverridesChangeNothing) {
    struct Case {
        const char* name;
        const char* value;
        // Text the error must contain. For ab_color_panel_always_on it is the variable's name,
        // ab_color_panel_always_visible, so the remote key is resolved before the value is parsed.
        const char* errorMentions;
    };
    const std::vector<Case> cases{
        {"ab_no_such_thing", "1", "ab_no_such_thing"},
        {"AB_GIFT_BOX", "1", "AB_GIFT_BOX"},  // names are case-sensitive
        {"ab_gift_box", "abc", "ab_gift_box"},
        {"ab_gift_box", "", "ab_gift_box"},
        {"ab_gift_box", "1.5", "1.5"},
        {"ab_color_panel_always_on", "Always", "ab_color_panel_always_visible"},
        {"ab_recommend_colors", "99999999999", "ab_recommend_color"},
        {"ab_progression_type", "1x", "1x"},
        {"IsValueFetchedFromServer", "maybe", "IsValueFetchedFromServer"},
    };
    for (const auto& c : cases) {
        AbTestingManager::ResetToDefaults();
        std::string error;
        EXPECT_FALSE(AbTestingManager::ApplyOverride(c.name, c.value, &error)) << c.name << "=" << c.value;
        EXPECT_NE(error.find(c.errorMentions), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
        // Checks every setting and not just the one named, so a rejected call that changed some
        // other variable fails too.
        ExpectDefaults();
    }
    EXPECT_FALSE(AbTestingManager::ApplyOverride("ab_gift_box", "x", nullptr)) << "a null error sink is allowed";
}

}  // namespace
