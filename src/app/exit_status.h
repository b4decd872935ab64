#pragma once

namespace App {

// The process exit statuses. Tools and tests check these numbers, so they never change.
enum ExitStatus : int {
    kExitDone = 0,
    kExitBadUsage = 2,      // bad command line or script (also a script step that cannot run)
    kExitBadContent = 3,    // authored content failed validation
    kExitStoreFailed = 4,   // the store cannot be opened, is in use by another copy, or a write failed
    kExitWaitTimedOut = 5,  // a script's `wait` ran out of time
    kExitAutoplayStuck = 6, // the built-in player saw nothing it could do for too long
    kExitSaveReset = 7,     // the saved game was of an older data layout and has been reset
};
// A run ended by SIGINT or SIGTERM exits with 128 + the signal's number (130, 143).

}  // namespace App
