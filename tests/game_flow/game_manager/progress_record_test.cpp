/*
 * Checks how the level number is loaded from and saved to the "Level" preference as JSON text.
 */
#include <gtest/gtest.h>

#include "game_flow/progress/game_setting_data.h"
#include "platform/engine.h"
#include "platform/store/preference_store.h"

namespace {

// The setting is handed no engine, so the engine is declared first and is alive for the setting's
// whole life.
class ProgressRecordTest : public ::testing::Test {
protected:
    np::Engine engine;
    GameLoop::GameGlobalSetting setting;
};

TEST_F(ProgressRecordTest, FirstStartStoresTheAuthoredStartingValue) {
    setting.gameGlobalSetting.currentLevel = 1;
    setting.LoadData();
    EXPECT_EQ(engine.prefs().GetString("Level"), "{\"currentLevel\":1}");
}

// The field is set to 7 before each load, so 7 afterwards means the record left it alone. That
// covers a missing field, a value of the wrong type and text that is not JSON.
TEST_F(ProgressRecordTest, StoredRecordOverwritesOnlyTheFieldsItHolds) {
    struct Case {
        const char* stored;
        int expected;
    };
    for (const Case c : {Case{"{\"currentLevel\":12}", 12}, Case{"{}", 7}, Case{"{\"other\":3}", 7},
                         Case{"{\"currentLevel\":\"x\"}", 7}, Case{"not json", 7}}) {
        SCOPED_TRACE(c.stored);
        engine.prefs().SetString("Level", c.stored);
        setting.gameGlobalSetting.currentLevel = 7;
        setting.LoadData();
        EXPECT_EQ(setting.gameGlobalSetting.CurrentLevel(), c.expected);
        EXPECT_EQ(engine.prefs().GetString("Level"), c.stored);  // loading never rewrites a stored record
    }
}

// No separate save call is made: setting the level and resetting it to 1 each write the record.
TEST_F(ProgressRecordTest, WritingTheLevelSavesAtOnceByteExact) {
    setting.gameGlobalSetting.SetCurrentLevel(12);
    EXPECT_EQ(engine.prefs().GetString("Level"), "{\"currentLevel\":12}");
    setting.ResetSetting();
    EXPECT_EQ(engine.prefs().GetString("Level"), "{\"currentLevel\":1}");
}

}  // namespace
