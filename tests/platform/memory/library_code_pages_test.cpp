#include "platform/memory/library_code_pages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace np {
namespace {

// A few mappings as /proc/self/smaps shows them, with only the fields that matter here.
std::string Mapping(const std::string& range, const std::string& perms, const std::string& path, int rssKb,
                    int anonymousKb, int swapKb = 0) {
    return range + " " + perms + " 00000000 08:01 1234                       " + path + "\n" +
           "Size:               1024 kB\n" + "Rss:                " + std::to_string(rssKb) + " kB\n" +
           "Anonymous:          " + std::to_string(anonymousKb) + " kB\n" + "Swap:               " +
           std::to_string(swapKb) + " kB\n" + "VmFlags: rd ex mr mw me sd\n";
}

TEST(LibraryCodePagesTest, OnlyTheNamedLibrarysUnwrittenCodeIsDropped) {
    const std::string maps =
        Mapping("7f0000000000-7f0000100000", "r--p", "/usr/lib/x86_64-linux-gnu/libLLVM-15.so.1", 800, 0) +
        Mapping("7f0000100000-7f0003000000", "r-xp", "/usr/lib/x86_64-linux-gnu/libLLVM-15.so.1", 40000, 0) +
        // The relocated data, read-only now but written at load: never dropped.
        Mapping("7f0003000000-7f0003800000", "r--p", "/usr/lib/x86_64-linux-gnu/libLLVM-15.so.1", 8000, 8000) +
        Mapping("7f0003800000-7f0003900000", "rw-p", "/usr/lib/x86_64-linux-gnu/libLLVM-15.so.1", 600, 600) +
        // Code with a private copy of a page (a debugger's breakpoint, say), or one swapped out.
        Mapping("7f0004000000-7f0004100000", "r-xp", "/opt/other/libLLVM-14.so.1", 500, 4) +
        Mapping("7f0004100000-7f0004200000", "r-xp", "/opt/other/libLLVM-13.so.1", 500, 0, 8) +
        Mapping("7f0005000000-7f0005100000", "r-xp", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", 6000, 0) +
        Mapping("7f0006000000-7f0006100000", "rw-p", "", 9000, 9000) +
        Mapping("7f0007000000-7f0007100000", "r-xp", "/usr/lib/x86_64-linux-gnu/libLLVM-12.so.1 (deleted)", 10, 0);
    const std::vector<CodeRange> ranges = UnwrittenCodeOf(maps, "libLLVM");
    ASSERT_EQ(ranges.size(), 2u);
    EXPECT_EQ(ranges[0].start, 0x7f0000100000u);
    EXPECT_EQ(ranges[0].end, 0x7f0003000000u);
    EXPECT_EQ(ranges[1].start, 0x7f0007000000u);

    EXPECT_TRUE(UnwrittenCodeOf(maps, "swrast").size() == 1u);
    EXPECT_TRUE(UnwrittenCodeOf(maps, "libnothing").empty());
    EXPECT_TRUE(UnwrittenCodeOf(maps, "").empty());
    EXPECT_TRUE(UnwrittenCodeOf("", "libLLVM").empty());
    EXPECT_TRUE(UnwrittenCodeOf("garbage without mappings\nRss: 5 kB\n", "libLLVM").empty());
}

#if defined(__linux__)
// Dropped code comes back when it is called: the C++ library's code is dropped and then used.
TEST(LibraryCodePagesTest, DroppedCodeStillRunsAndIsReadBack) {
    std::ostringstream warm;
    for (int i = 0; i < 1000; ++i) warm << std::sqrt(static_cast<double>(i)) << ' ';
    const std::int64_t before = ResidentLibraryCode("libstdc++");
    if (before == 0) GTEST_SKIP() << "no resident libstdc++ code in /proc/self/smaps (statically linked?)";
    const std::int64_t released = ReleaseLibraryCode("libstdc++");
    EXPECT_GT(released, 0);
    EXPECT_LT(ResidentLibraryCode("libstdc++"), before);

    std::ostringstream again;
    for (int i = 0; i < 1000; ++i) again << std::sqrt(static_cast<double>(i)) << ' ';
    EXPECT_EQ(again.str(), warm.str());
    EXPECT_GT(ResidentLibraryCode("libstdc++"), 0);
}

// Once kept releasing, the idle call costs nothing while the code stays out, and drops it
// again once file pages have come back (here: a file read through a mapping of its own).
TEST(LibraryCodePagesTest, IdleReleaseDropsTheCodeAgainOnlyOnceFilePagesCameBack) {
    if (ResidentLibraryCode("libstdc++") == 0) GTEST_SKIP() << "no resident libstdc++ code in /proc/self/smaps";
    KeepReleasingLibraryCode("libstdc++");
    EXPECT_EQ(IdleReleaseOfLibraryCode(), 0) << "nothing came back yet";

    const std::string path = ::testing::TempDir() + "library_code_pages_test.bin";
    {
        std::ofstream out(path, std::ios::binary);
        const std::string block(1 << 20, 'x');
        for (int i = 0; i < 12; ++i) out << block;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    const size_t size = 12u << 20;
    FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    void* mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fileno(file), 0);
    ASSERT_NE(mapped, MAP_FAILED);
    long sum = 0;
    for (size_t at = 0; at < size; at += 4096) sum += static_cast<const char*>(mapped)[at];
    EXPECT_EQ(sum, static_cast<long>('x') * static_cast<long>(size / 4096));
    // The C++ library's code is back too (used by the checks above).
    EXPECT_GT(IdleReleaseOfLibraryCode(), 0);
    EXPECT_EQ(IdleReleaseOfLibraryCode(), 0) << "released already";
    munmap(mapped, size);
    std::fclose(file);
    std::remove(path.c_str());
}
#endif

}  // namespace
}  // namespace np
