#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/autoplay/auto_player.h"
#include "app/command_line.h"
#include "app/exit_status.h"
#include "app/frame_presenter.h"
#include "app/game_session.h"
#include "app/headless_session.h"
#include "platform/engine.h"
#include "platform/render/gl/draw_variants.h"
#include "platform/render/gl/shader_program.h"
#include "temp_dir.h"

namespace {

// The programs the game draws with: the lit surfaces' two vertex stages and their fragment
// stages (the cached room's among them, chosen per draw), the shadow depth, particles,
// interface, upscale, interface layer and moving shadows.
constexpr int kProgramBudget = 24;

// The built-in player serves a customer with every frame drawn, as in a window: once the
// presenter's warm-up is done, no draw of play may meet a combination of program and state
// that the warm-up did not draw (each would be a shader compile, a dropped frame, in play).
TEST(FramePresenterWarmUp, AServedCustomerMeetsNoShaderVariantTheWarmUpLeftOut) {
    AppTest::TempDir dir;
    App::GameSession session;
    App::Options options;
    AppTest::StartHeadlessSession(session, dir, 1, &options);
    if (HasFatalFailure()) return;
    std::string error;
    np::gl::DrawVariants::SetCounting(true);
    std::unique_ptr<App::FramePresenter> presenter = App::FramePresenter::OpenOffscreen(options, &error);
    if (!presenter) GTEST_SKIP() << "no offscreen GL context: " << error;
    const int warmedUp = np::gl::DrawVariants::distinct();
    EXPECT_GE(warmedUp, 40) << "the warm-up drew too few combinations to be the game's";
    EXPECT_EQ(np::gl::DrawVariants::firstUsedAfterWarmUp(), 0);
    // Each program the driver links keeps up to a megabyte and a half of its heap, for the
    // whole run: a new variant of its own has to be worth that.
    EXPECT_LE(np::gl::ShaderProgram::live(), kProgramBudget) << "programs held after the warm-up";

    App::AutoPlayer player(session.engine(), session.pointer(), 1);
    int frames = 0;
    for (; frames < 60 * 240; ++frames) {
        const App::StepResult step = player.Step();
        ASSERT_FALSE(step.failed()) << step.message;
        if (step.finished()) break;
        session.Step(1.0 / 60.0, [&] { presenter->Render(session.engine()); });
    }
    EXPECT_EQ(player.customersServed(), 1);
    EXPECT_GT(np::gl::DrawVariants::distinct(), 0);
    EXPECT_EQ(np::gl::DrawVariants::firstUsedAfterWarmUp(), 0)
        << "over " << frames << " frames; the last one first drawn in play: " << np::gl::DrawVariants::lastFirstUse();
    np::gl::DrawVariants::SetCounting(false);
}

}  // namespace
