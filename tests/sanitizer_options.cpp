// The sanitizer options every sanitized test program and every game process it starts run with.
//
// The leak check at exit must not crash on the GL driver. GCC 12's AddressSanitizer guesses
// from its address alone (16 bytes past a page boundary) that a thread-local block of a library
// loaded at run time starts with a glibc 2.19 header, and takes the 16 bytes in front of it
// (the allocator's own bookkeeping) for the block's place and size. The software rasteriser's
// shader compiler (libLLVM) gets such a block on the first shader a thread compiles; where it
// lands depends on everything allocated before, and with a shader cache shared by many test
// processes that differs from run to run. Now and then the leak checker then scans a range
// that is not memory and its thread-stopping tracer dies ("Tracer caught signal 11"), failing a
// program whose tests all passed; closing the window or unloading the driver does not help,
// the made-up range stays with the thread.
//
// Leaving that guess out keeps the leak check whole: glibc allocates these blocks from its
// loader, and the leak checker counts everything the loader allocated as reachable and scans
// what it points to, so nothing reachable only through a thread-local is reported.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NP_TEST_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define NP_TEST_ADDRESS_SANITIZER 1
#endif

#ifdef NP_TEST_ADDRESS_SANITIZER

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr const char* kOptionName = "intercept_tls_get_addr";
constexpr const char* kOption = "intercept_tls_get_addr=0";

// The game processes the tests start read ASAN_OPTIONS, not this program's defaults; an
// explicit choice in ASAN_OPTIONS wins.
const bool kPassedToChildren = [] {
    const char* current = std::getenv("ASAN_OPTIONS");
    if (current && std::strstr(current, kOptionName)) return false;
    const std::string options = current && *current ? std::string(current) + ":" + kOption : std::string(kOption);
    setenv("ASAN_OPTIONS", options.c_str(), 1);
    return true;
}();

}  // namespace

// Read by the sanitizer runtime before any of the program's code runs; ASAN_OPTIONS overrides it.
extern "C" const char* __asan_default_options() { return kOption; }

#endif
