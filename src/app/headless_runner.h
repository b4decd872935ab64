#pragma once

#include <string>

#include "app/command_line.h"

namespace App {

// Runs the game without a window in fixed steps of 1/60 s, as fast as the CPU allows, until
// the script ends or quits, --frames is reached, or the game asks to quit. Returns the exit
// status; errors go to stderr as one line each.
int RunHeadless(const Options& options, const std::string& contentDir);

}  // namespace App
