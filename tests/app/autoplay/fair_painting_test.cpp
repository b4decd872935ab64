// Painting that feels fair: the built-in player's careful pass over every nail, the one a
// person makes, finishes the old polish's removal and the new coat within that one pass.
#include <algorithm>
#include <cstdio>
#include <string>

#include "app/autoplay/auto_player.h"
#include "app/autoplay/scribble_path.h"
#include "app/autoplay/screen_reader.h"
#include "ui/hud_fixture.h"

namespace {

class FairPaintingTest : public HudFixture {
protected:
    // Seconds one of the player's passes takes over the nails now on the screen.
    double OnePass() {
        const App::ScreenReader screen(*engine);
        const std::vector<App::TableRect> nails = screen.Nails();
        float narrow = 0.0f;
        for (const App::TableRect& n : nails) narrow += std::min(n.max.x - n.min.x, n.max.y - n.min.y);
        const float spacing = nails.empty() ? 0.0f : narrow / static_cast<float>(nails.size()) / 5.0f;
        const std::vector<glm::vec2> path = App::ScribbleOver(nails, spacing);
        float length = 0.0f;
        for (std::size_t i = 1; i < path.size(); ++i) length += glm::distance(path[i - 1], path[i]);
        return length / App::AutoPlayer::kStrokeSpeed;
    }
    double FirstTime(const std::string& event) const {
        for (const Raised& r : raised)
            if (r.event == event) return r.time;
        return -1.0;
    }
};

TEST_F(FairPaintingTest, OneCarefulPassOverEveryNailWipesAndPaintsThemToDone) {
    Enums::AbTestingManager::ab_color_panel_always_visible = Enums::NailPolishColorSelection::Always;
    SetRequests(1, {"NailPolishRemover", "NailPolish"});
    LoadScene();
    App::AutoPlayer player(*engine, *pointer, 1);
    double pass = 0.0;
    double removerArrived = -1.0, removed = -1.0, brushArrived = -1.0, painted = -1.0;
    const App::ScreenReader screen(*engine);
    for (int frame = 0; frame < 60 * 120 && painted < 0.0; ++frame) {
        const App::StepResult step = player.Step();
        ASSERT_NE(step.state, App::StepResult::State::Failed) << step.message;
        Step();
        const double now = engine->time().time;
        const auto tool = screen.Tool();
        if (tool && removerArrived < 0.0) {
            removerArrived = now;
            pass = OnePass();
        }
        if (removed < 0.0 && Count("OnActivityCompleted") >= 1) removed = now;
        if (removed >= 0.0 && brushArrived < 0.0 && tool && tool->tool == gm()->customerToolRequest.get() &&
            tool->tool->name().find("Polish") != std::string::npos && tool->tool->name().find("Remover") == std::string::npos)
            brushArrived = now;
        if (Count("OnActivityCompletedButWait") >= 1) painted = now;
    }
    ASSERT_GT(pass, 0.0);
    std::printf("one pass %.1f s; removal done in %.1f s, polish done in %.1f s\n", pass, removed - removerArrived,
                painted - brushArrived);
    ASSERT_GE(removed, 0.0) << "the old polish never came off";
    ASSERT_GE(painted, 0.0) << "the new coat never completed";
    // A pass, the moment the finger takes to settle on the tool, and the wait before the
    // removal's own announcement.
    EXPECT_LT(removed - removerArrived, pass + 0.5 + 2.0);
    EXPECT_LT(painted - brushArrived, pass + 0.5);
}

}  // namespace
