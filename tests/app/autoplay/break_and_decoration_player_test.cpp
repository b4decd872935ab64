// The built-in player and a customer who asks for a colour that is still locked: it reads the
// order, presses that bottle's lock, sits through the sponsored break and paints with the
// colour it unlocked.
#include <gtest/gtest.h>

#include "app/autoplay/auto_player.h"
#include "app/headless_session.h"
#include "game_flow/game_manager/game_manager.h"
#include "nail_model/color_data_manager.h"
#include "nail_model/nail_colors_data.h"
#include "platform/engine.h"
#include "platform/store/preference_store.h"

namespace {

TEST(BreakAndDecorationPlayer, UnlocksARequestedLockedColourByTheBreakAndPaintsWithIt) {
    AppTest::TempDir dir;
    App::GameSession session;
    AppTest::StartHeadlessSession(session, dir, 1);
    if (HasFatalFailure()) return;
    session.Step(1.0 / 60.0);
    session.Step(1.0 / 60.0);
    auto* gm = GameLoop::GameManager::InstanceIfAny();
    auto* colours = NailArt::ColorDataManager::InstanceIfAny();
    ASSERT_NE(gm, nullptr);
    ASSERT_NE(colours, nullptr);
    ASSERT_NE(gm->nailPolishPreviewColor, nullptr) << "the first customer asks for polish";
    NailArt::NailColorsData* cyan = colours->colorStoreData->GetSpecificColor(Enums::ColorID::Gloss_Cyan);
    ASSERT_NE(cyan, nullptr);
    ASSERT_FALSE(cyan->IsUnlocked());
    gm->nailPolishPreviewColor = cyan;  // she asks for a colour the player has not unlocked

    App::AutoPlayer player(session.engine(), session.pointer(), 1);
    bool painted = false;
    for (int frames = 0; frames < 60 * 240; ++frames) {
        const App::StepResult step = player.Step();
        ASSERT_FALSE(step.failed()) << step.message;
        if (step.finished()) break;
        session.Step(1.0 / 60.0);
        painted |= cyan->IsUnlocked() && gm->selectedColorId == Enums::ColorID::Gloss_Cyan && gm->CheckIfUsingSameNailPolishColor();
    }
    EXPECT_EQ(player.customersServed(), 1);
    EXPECT_TRUE(cyan->IsUnlocked()) << "watched to the end: unlocked";
    EXPECT_TRUE(painted) << "and chosen at once, so the brush paints what she asked for";
    EXPECT_EQ(session.engine().prefs().GetInt("watch_rewarded", 0), 1);
}

}  // namespace
