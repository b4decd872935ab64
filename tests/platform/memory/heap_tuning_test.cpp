/*
 * Checks that resident memory can be read, that free pages inside the heap go back to the system,
 * and that repeated releases keep their interval. The first two tests measure the real process
 * before and after a large allocation or release, so their limits leave room for other activity.
 * The pacing test hands in invented times and never sleeps.
 */
#include "platform/memory/heap_tuning.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitizedHeap = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The feature test sits in a nested condition because a compiler without __has_feature could not
// parse the call, even behind a defined() check on the same line.
constexpr bool kSanitizedHeap = true;
#else
constexpr bool kSanitizedHeap = false;
#endif
#else
constexpr bool kSanitizedHeap = false;
#endif

TEST(PlatformHeapTuning, ReadsTheResidentMemoryOfThisProcess) {
    const np::ResidentMemory before = np::ReadResidentMemory();
    ASSERT_GT(before.now, 1 << 20) << "a test process holds more than a megabyte";
    EXPECT_GE(before.peak, before.now);
    // 48 MB touched page by page shows in the resident set.
    constexpr size_t kBytes = 48u << 20;
    auto* block = static_cast<char*>(std::malloc(kBytes));
    ASSERT_NE(block, nullptr);
    // A page counts as resident only once touched, so one write every 4096 bytes brings in the
    // whole block.
    for (size_t i = 0; i < kBytes; i += 4096) block[i] = static_cast<char>(i);
    const np::ResidentMemory touched = np::ReadResidentMemory();
    EXPECT_GT(touched.now - before.now, static_cast<std::int64_t>(kBytes) * 3 / 4);
    EXPECT_GE(touched.peak, touched.now);
    std::free(block);
}

TEST(PlatformHeapTuning, ReleasesTheFreePagesInsideTheHeap) {
    if (kSanitizedHeap) GTEST_SKIP() << "the address sanitizer keeps a heap of its own";
    np::TuneHeapForRendering();
    // Small blocks (below the size that gets pages of its own) freed all but every 32nd: the
    // heap cannot shrink from its end, only the pages between the survivors can go back.
    constexpr size_t kBlock = 16 * 1024;
    constexpr int kBlocks = 4096;  // 64 MB
    std::vector<char*> blocks;
    for (int i = 0; i < kBlocks; ++i) {
        auto* b = static_cast<char*>(std::malloc(kBlock));
        ASSERT_NE(b, nullptr);
        std::memset(b, 1, kBlock);
        blocks.push_back(b);
    }
    for (int i = 0; i < kBlocks; ++i) {
        // Survivors are blocks 31, 63 and so on: 128 blocks, or 2 MB, with runs of 31 free blocks
        // (496 KB) between them.
        if (i % 32 != 31) {
            std::free(blocks[i]);
            blocks[i] = nullptr;
        }
    }
    // Read after the frees, so memory that free itself gave back isn't credited to the release.
    const std::int64_t holding = np::ReadResidentMemory().now;
    np::ReleaseFreeHeapPages();
    const std::int64_t released = np::ReadResidentMemory().now;
    EXPECT_GT(holding - released, 32 << 20) << "most of the 62 MB freed between survivors goes back";
    for (char* b : blocks) std::free(b);
}

TEST(PlatformHeapTuning, PacedReleaseWaitsOutItsInterval) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    np::PacedHeapRelease release(std::chrono::seconds(2));
    // The wait counts from the last release, not from fixed ticks: after the one at 2.1 the next
    // is due at 4.1, so 4.0 is refused and 4.2 accepted.
    const struct {
        double atSeconds;
        bool releases;
    } offers[] = {{0.0, false}, {1.9, false}, {2.1, true}, {2.2, false}, {4.0, false}, {4.2, true}, {60.0, true}};
    for (const auto& offer : offers) {
        const auto at = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(offer.atSeconds));
        EXPECT_EQ(release.Offer(at), offer.releases) << "offered at " << offer.atSeconds << " s";
    }
}

}  // namespace
