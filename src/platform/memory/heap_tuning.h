#pragma once

#include <chrono>
#include <cstdint>

namespace np {

// The C allocator set up for a game whose renderer is the software rasteriser: its worker
// threads would each get a heap arena of their own, and the allocator's self-raising
// threshold for mapping large blocks (pictures, vertex arrays, the driver's copies of them)
// would move them into the main heap, where the holes they leave when a customer goes are
// seldom given back. Call first thing in main, before any thread starts; harmless elsewhere.
void TuneHeapForRendering();

// Hands the free pages inside the heap back to the system (the allocator gives back only the
// free end of it by itself). Costs a walk over the free lists, about a millisecond for a heap
// of 200 MB, so the window calls it in the idle time before a frame, now and then.
void ReleaseFreeHeapPages();

// ReleaseFreeHeapPages (and IdleReleaseOfLibraryCode) at most once per interval, however
// often offered: the loops offer it whenever a frame leaves time to spare.
class PacedHeapRelease {
public:
    explicit PacedHeapRelease(std::chrono::steady_clock::duration interval = std::chrono::seconds(2));
    // Releases when the interval has passed since the last release (or since construction);
    // true when it did.
    bool Offer(std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now());

private:
    std::chrono::steady_clock::duration interval_;
    std::chrono::steady_clock::time_point next_;
};

// Resident memory of this process now, and the most it has been, in bytes (0 where the
// system does not say).
struct ResidentMemory {
    std::int64_t now = 0;
    std::int64_t peak = 0;
};
ResidentMemory ReadResidentMemory();

}  // namespace np
