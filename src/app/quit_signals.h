#pragma once

namespace App {

// SIGINT (Ctrl+C) and SIGTERM (what a session manager or `kill` sends) end the game the way
// closing its window does: the loops see the request at the next frame and leave, so the store
// is closed and the trace is whole. A second signal of either kind, for a game that does not
// get to its next frame, ends the process at once as the system would.
void InstallQuitSignalHandlers();

// The signal that asked the game to quit, or 0 while none did.
int QuitSignal();

// The exit status of a run ended by that signal: 128 + its number, as shells report it.
int QuitSignalExitStatus(int signal);

// "SIGINT", "SIGTERM" or the number, for the message.
const char* QuitSignalName(int signal);

}  // namespace App
