#pragma once

#include <string>

#include "app/command_line.h"

namespace App {

// Runs the game in a window at the target frame rate of 60 (vsync, else paced by sleeping)
// until the window is closed, the script ends or quits, --frames is reached or the game asks
// to quit. When no window can be opened (no display server) it returns without starting the
// game, with *noWindow set and the reason in *why, so the caller can fall back to headless.
int RunWindow(const Options& options, const std::string& contentDir, bool* noWindow, std::string* why);

}  // namespace App
