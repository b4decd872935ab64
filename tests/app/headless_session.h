#pragma once

// The game in-process, headless, seeded, over the source content with a fresh data folder: for
// tests that drive the built-in player frame by frame.
#include <gtest/gtest.h>

#include <string>

#include "app/command_line.h"
#include "app/exit_status.h"
#include "app/game_session.h"
#include "app/temp_dir.h"

namespace AppTest {

// Starts `session` for `customers` customers of autoplay (the options it used go to `used`);
// a failure to start fails the test.
inline void StartHeadlessSession(App::GameSession& session, TempDir& dir, int customers, App::Options* used = nullptr) {
    App::Options options;
    options.headless = true;
    options.seed = 3;
    options.dataDir = dir.MakeDir("data").string();
    options.autoplay = customers;
    if (used) *used = options;
    std::string error;
    ASSERT_EQ(session.Start(options, NP_SOURCE_CONTENT_DIR, &error), App::kExitDone) << error;
}

}  // namespace AppTest
