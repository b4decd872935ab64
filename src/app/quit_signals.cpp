#include "app/quit_signals.h"

#include <signal.h>

#include <csignal>

namespace App {

namespace {
volatile std::sig_atomic_t g_quitSignal = 0;

extern "C" void NoteQuitSignal(int signal) { g_quitSignal = signal; }
}  // namespace

void InstallQuitSignalHandlers() {
    struct sigaction action = {};
    action.sa_handler = NoteQuitSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESETHAND: the first signal asks, the second one (the default action again) insists.
    // No SA_RESTART: a sleep between frames wakes up, so the request is seen at once.
    action.sa_flags = SA_RESETHAND;
    // Installed before SDL starts: SDL keeps a handler that is already there, and its own
    // would only turn the signal into a window event that a headless run never reads.
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int QuitSignal() { return static_cast<int>(g_quitSignal); }

int QuitSignalExitStatus(int signal) { return 128 + signal; }

const char* QuitSignalName(int signal) {
    switch (signal) {
        case SIGINT: return "SIGINT";
        case SIGTERM: return "SIGTERM";
        default: return "a signal";
    }
}

}  // namespace App
