#include "platform/memory/heap_tuning.h"

#include <fstream>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/memory/library_code_pages.h"

namespace np {

namespace {
// Blocks from this size up get pages of their own, returned the moment they are freed: the
// 4 MB nail paint atlases, a screenshot's rows, a customer's vertex arrays.
constexpr int kOwnPagesFrom = 256 * 1024;
// The free end of the heap is given back once it is this large.
constexpr int kTrimFreeEndFrom = 4 * 1024 * 1024;
// The main thread's heap and one shared by every other thread.
constexpr int kArenas = 2;
}  // namespace

void TuneHeapForRendering() {
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, kArenas);
    mallopt(M_MMAP_THRESHOLD, kOwnPagesFrom);
    mallopt(M_TRIM_THRESHOLD, kTrimFreeEndFrom);
#endif
}

void ReleaseFreeHeapPages() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

PacedHeapRelease::PacedHeapRelease(std::chrono::steady_clock::duration interval)
    : interval_(interval), next_(std::chrono::steady_clock::now() + interval) {}

bool PacedHeapRelease::Offer(std::chrono::steady_clock::time_point now) {
    if (now < next_) return false;
    ReleaseFreeHeapPages();
    IdleReleaseOfLibraryCode();
    next_ = now + interval_;
    return true;
}

ResidentMemory ReadResidentMemory() {
    ResidentMemory memory;
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        std::int64_t kilobytes = 0;
        if (key == "VmRSS:" && status >> kilobytes) memory.now = kilobytes * 1024;
        if (key == "VmHWM:" && status >> kilobytes) memory.peak = kilobytes * 1024;
        status.ignore(1 << 16, '\n');
    }
    return memory;
}

}  // namespace np
