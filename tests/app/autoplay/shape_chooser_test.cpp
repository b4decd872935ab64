// The built-in player serves a customer who asks for a shape, end to end in the real game: it
// reads her wish above the shape list, presses it (a locked wish through its padlock and the
// sponsored break), and goes on to the polish.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/autoplay/auto_player.h"
#include "app/command_line.h"
#include "app/game_session.h"
#include "app/temp_dir.h"
#include "game_core/hubs/game_hub.h"
#include "game_core/hubs/ui_manager.h"
#include "nail_model/nail_art_data.h"
#include "platform/engine.h"
#include "platform/store/preference_store.h"

namespace {

// The authored content with the first customer of both sequences asking for `activities`.
std::string ContentWithFirstCustomer(const AppTest::TempDir& dir, const std::vector<std::string>& activities) {
    const std::filesystem::path content = dir.path() / "content";
    std::filesystem::copy(NP_SOURCE_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
    for (const char* file : {"customers_old.json", "customers_new.json"}) {
        const std::filesystem::path path = content / file;
        nlohmann::json sequence = nlohmann::json::parse(std::ifstream(path));
        sequence["customers"][0]["activities"] = activities;
        std::ofstream(path) << sequence.dump(1);
    }
    return content.string();
}

struct ServeCase {
    const char* name;
    std::vector<std::string> activities;
    int hardcodedShape;  // ab_FTUE_hardcoded_shape: 1 makes the first customer wish for the locked stiletto
};

class ShapeChooserServes : public ::testing::TestWithParam<ServeCase> {};

TEST_P(ShapeChooserServes, ReadsTheWishPressesItAndServesTheCustomer) {
    const ServeCase& c = GetParam();
    AppTest::TempDir dir;
    App::Options options;
    options.headless = true;
    options.seed = 2;
    options.dataDir = dir.MakeDir("data").string();
    options.abOverrides.push_back({"ab_FTUE_hardcoded_shape", std::to_string(c.hardcodedShape)});
    App::GameSession session;
    std::string error;
    ASSERT_EQ(session.Start(options, ContentWithFirstCustomer(dir, c.activities), &error), 0) << error;

    // The sponsored break pays out at once for whichever shape the player asks it for.
    std::vector<std::string> breaksAsked;
    std::vector<std::string> chosen;
    std::string wish;
    bool subscribed = false;
    App::AutoPlayer player(session.engine(), session.pointer(), 1);
    int frames = 0;
    for (; frames < 60 * 300; ++frames) {
        UI::UiManager* ui = UI::UiManager::InstanceIfAny();
        GameLoop::GameHub* gm = GameLoop::GameHub::InstanceIfAny();
        if (!subscribed && ui && gm) {
            ui->OnNailShapeUnlockedButtonPress.Add([&breaksAsked](NailArt::NailArtData* shape) {
                breaksAsked.push_back(shape->Identifier);
                UI::UiManager::Instance()->OnNailShapeRewardedVideoCompleted.Raise(shape);
            });
            gm->OnNailShapeChanged.Add([&chosen, &wish, gm](NailArt::NailArtData* shape) {
                chosen.push_back(shape->Identifier);
                if (gm->RequestedNailShape()) wish = gm->RequestedNailShape()->Identifier;
            });
            subscribed = true;
        }
        const App::StepResult step = player.Step();
        ASSERT_FALSE(step.failed()) << step.message;
        if (step.finished()) break;
        session.Step(1.0 / 60.0);
    }
    EXPECT_EQ(player.customersServed(), 1) << "after " << frames << " frames";
    ASSERT_EQ(chosen.size(), 1u) << "one choice";
    EXPECT_EQ(chosen.front(), wish) << "the shape she asked for";
    if (c.hardcodedShape == 1) {
        EXPECT_EQ(wish, "Stiletto");
        EXPECT_EQ(breaksAsked, std::vector<std::string>{"Stiletto"}) << "a locked wish is taken through its break";
        const nlohmann::json stored = nlohmann::json::parse(session.engine().prefs().GetString("Stiletto"));
        EXPECT_EQ(stored["isUnlocked"], true);
    } else {
        EXPECT_TRUE(breaksAsked.empty()) << "an open wish is pressed straight away";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Autoplay, ShapeChooserServes,
    ::testing::Values(ServeCase{"ShapeWithPolish", {"NailPolishRemover", "NailArtShape", "NailPolish"}, 0},
                      ServeCase{"LockedWishThroughItsBreak", {"NailArtShape"}, 1}),
    [](const ::testing::TestParamInfo<ServeCase>& param) { return std::string(param.param.name); });

}  // namespace
